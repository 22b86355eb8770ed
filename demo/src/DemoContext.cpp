/*
 * Holds the per-server state handed to route handlers: a copy of the options, the sample data
 * folder, the signature check built from the configured suffix, and a tile renderer made on
 * demand.
 */
#include "DemoContext.h"

#include "DemoRequest.h"
#include "TileRenderer.h"

DemoContext::DemoContext(const DemoConfig &config)
    : m_config(config),
      m_data(config.dataDir),
      m_signature(config.signSuffix)
{
}

DemoContext::~DemoContext() = default;

TileRenderer &DemoContext::tiles()
{
    // Built on the first call only; a tileThreads of 0 or less takes TileRenderer's default, and
    // the cache limit goes from KiB to bytes in 64 bits, e.g. 32768 KiB gives 33554432.
    if (!m_tiles)
        m_tiles = std::make_unique<TileRenderer>(m_config.tileThreads > 0 ? m_config.tileThreads
                                                                          : TileRenderer::defaultThreads(),
                                                 qint64(m_config.tileCacheKiB) * 1024);
    return *m_tiles;
}

QString DemoContext::enterpriseId()
{
    return m_data.object(QString::fromLatin1(kEnterpriseFile)).value(QStringLiteral("vanta_id")).toString();
}

bool DemoContext::isEnterprise(const QString &vantaId)
{
    bool ok = false;
    // Trimmed so " 1024 " matches; text that is not a whole integer, such as "1024a", never
    // matches.
    const int asked = vantaId.trimmed().toInt(&ok);
    if (!ok)
        return false;
    bool ownOk = false;
    // A profile without a numeric vanta_id matches nothing.
    const int own = enterpriseId().toInt(&ownOk);
    return ownOk && own == asked;
}

QString DemoContext::vantaIdOf(const DemoRequest &request) const
{
    // "vantaid" wins when both keys are present, even when its value is empty.
    if (request.has(QStringLiteral("vantaid")))
        return request.param(QStringLiteral("vantaid"));
    return request.param(QStringLiteral("vanta_id"));
}
