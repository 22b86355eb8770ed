#include "platform/LogCategories.h"

// Defines the categories declared in the header. Every name shares the "lumenar." prefix that
// LogOutput uses to recognise the client's own lines.
Q_LOGGING_CATEGORY(lcHttp, "lumenar.http")
Q_LOGGING_CATEGORY(lcNetwork, "lumenar.network")
Q_LOGGING_CATEGORY(lcCache, "lumenar.cache")
Q_LOGGING_CATEGORY(lcFiles, "lumenar.files")
Q_LOGGING_CATEGORY(lcWeb, "lumenar.web")
Q_LOGGING_CATEGORY(lcLinks, "lumenar.links")
Q_LOGGING_CATEGORY(lcAnalytics, "lumenar.analytics")
Q_LOGGING_CATEGORY(lcCalculator, "lumenar.calculator")
Q_LOGGING_CATEGORY(lcContent, "lumenar.content")
Q_LOGGING_CATEGORY(lcSession, "lumenar.session")
