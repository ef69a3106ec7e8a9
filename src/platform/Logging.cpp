/*
 * Defines the six logging categories declared in the header; in each, warning and more severe
 * messages are on by default.
 */
#include "platform/Logging.h"

Q_LOGGING_CATEGORY(lcSerial, "lumora.serial", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSend, "lumora.send", QtWarningMsg)
Q_LOGGING_CATEGORY(lcGateway, "lumora.gateway", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSettings, "lumora.settings", QtWarningMsg)
Q_LOGGING_CATEGORY(lcFiles, "lumora.files", QtWarningMsg)
Q_LOGGING_CATEGORY(lcStartup, "lumora.startup", QtWarningMsg)
