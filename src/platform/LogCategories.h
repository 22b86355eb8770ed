#pragma once

#include <QLoggingCategory>

// The client's logging categories: each can be switched on or off with
// QT_LOGGING_RULES (e.g. "lumenar.http.debug=false"); the texts of the lines
// are the same as without categories.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)       // lumenar.http: requests and their masked parameters
Q_DECLARE_LOGGING_CATEGORY(lcNetwork)    // lumenar.network: reachability checks
Q_DECLARE_LOGGING_CATEGORY(lcCache)      // lumenar.cache: the response cache
Q_DECLARE_LOGGING_CATEGORY(lcFiles)      // lumenar.files: settings, plists and the app's own files
Q_DECLARE_LOGGING_CATEGORY(lcWeb)        // lumenar.web: the web view module and its pages
Q_DECLARE_LOGGING_CATEGORY(lcLinks)      // lumenar.links: outside addresses
Q_DECLARE_LOGGING_CATEGORY(lcAnalytics)  // lumenar.analytics: recorded events
Q_DECLARE_LOGGING_CATEGORY(lcCalculator) // lumenar.calculator: factors and the loan line
Q_DECLARE_LOGGING_CATEGORY(lcContent)    // lumenar.content: article and category loads
Q_DECLARE_LOGGING_CATEGORY(lcSession)    // lumenar.session: the login session and its file
