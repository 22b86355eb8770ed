#include "calculator/CalculatorFactors.h"

#include "app/PackagedFile.h"
#include "calculator/CalculatorModel.h"
#include "platform/AppPaths.h"
#include "platform/LogCategories.h"
#include "service/CommUtils.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr const char *kCalculatorFile = "calculator.dat";

std::shared_ptr<const CalculatorModel> factorsOf(const QByteArray &document)
{
    std::optional<CalculatorModel> model = CalculatorModel::fromUsableDocument(CommUtils::parseJson(document));
    return model ? std::make_shared<const CalculatorModel>(std::move(*model)) : nullptr;
}
}

CalculatorFactors::CalculatorFactors()
{
    initCalculModel();
    becomeShared();
}

CalculatorFactors::~CalculatorFactors() = default;

void CalculatorFactors::initCalculModel()
{
    const QString resource = AppPaths::resourcePath(QLatin1String(kCalculatorFile));
    const QString copy = CommUtils::filePath(QLatin1String(kCalculatorFile));
    // An existing documents copy is kept: it is the one read.
    if (!QFile::exists(copy))
        PackagedFile::copy(resource, copy);
    m_calcuatorModel = factorsOf(PackagedFile::read(copy));
    if (m_calcuatorModel)
        return;
    // A damaged copy: the shipped factors serve, and replace the copy (a
    // folder in its place is left alone).
    qCWarning(lcCalculator, "calculator factors unusable, using the shipped ones: %s", qPrintable(copy));
    m_calcuatorModel = factorsOf(PackagedFile::read(resource));
    if (m_calcuatorModel && !QFileInfo(copy).isDir() && QFile::remove(copy))
        PackagedFile::copy(resource, copy);
}
