/*
 * Draws weather icons from per-code SVG files, parsing each code at most once into a process-wide
 * cache. exists and paint both ask renderer, which rejects malformed codes and stores nullptr for
 * files that fail to load, so failed loads are not retried.
 */
#include "weather/WeatherIcon.h"

#include "platform/AppPaths.h"

#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <memory>

namespace {

QSvgRenderer *renderer(const QString &code)
{
    // Parsed once per code for the life of the process.
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    static const QRegularExpression shape(QStringLiteral("^[0-9]{4}$"));
    // Anything but four digits is refused before any file is touched, and is not cached.
    if (!shape.match(code).hasMatch())
        return nullptr;
    auto it = cache.find(code);
    if (it == cache.end()) {
        auto svg = std::make_shared<QSvgRenderer>(WeatherIcon::resourcePath(code));
        // An invalid SVG is cached as nullptr, so later calls return null at once.
        it = cache.insert(code, svg->isValid() ? svg : nullptr);
    }
    return it->get();
}

} // namespace

QString WeatherIcon::resourcePath(const QString &code)
{
    return AppPaths::resourcePath(QStringLiteral("weather/%1.svg").arg(code));
}

bool WeatherIcon::exists(const QString &code)
{
    return renderer(code) != nullptr;
}

void WeatherIcon::paint(QPainter *painter, const QString &code, const QRectF &rect)
{
    if (QSvgRenderer *svg = renderer(code))
        svg->render(painter, rect);
}
