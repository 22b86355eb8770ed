#pragma once

// The client's log lines print as their texts alone: Qt's default pattern
// would put the category name in front ("lumenar.http: requesturl = ..."),
// and these lines are read as they stand. The categories still switch them
// on and off (QT_LOGGING_RULES), and a QT_MESSAGE_PATTERN still applies.
class LogOutput
{
public:
    // Once, at start-up; lines of other categories go on as before.
    static void install();
};
