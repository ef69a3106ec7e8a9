/*
 * Adapts the main window to the send driver: it supplies the message, the sender, the checked
 * profile and the log, and carries out the gateway and data-card transports. The driver is built
 * on the window's pane, on this object in three roles, on the recipient source and on the serial
 * line. sendThroughGateway sends whatever password the last obtainPassword stored.
 */
#include "send/MainWindowSend.h"

#include "directory/RecipientGrid.h"
#include "log/SendLog.h"
#include "send/DataCard.h"
#include "send/DialUpSession.h"
#include "send/TcpSend.h"
#include "send/Ucp.h"
#include "settings/Profiles.h"
#include "shell/ProgressPanel.h"
#include "shell/gsm.h"

#include <stdexcept>

// The members are built in declaration order, so m_line and m_recipients exist before m_driver
// takes references to them.
MainWindowSend::MainWindowSend(gsm& window)
    : m_window(window), m_line(window.comm1()),
      m_recipients([] { return appPaths().dataFolder; },
                   [&window] {
                       // The grid writes its page back and compacts the file; a
                       // failure it has reported ends the send like any error.
                       RecipientGrid* grid = window.recipientGrid();
                       // The grid's rewrite returns the marked count, which the driver uses as the
                       // number of recipients to send to.
                       const int marked = grid->RewriteDirectory(RecipientDirectory::FlushAndCompact);
                       // The failure is turned into an exception so that it ends the send through
                       // the driver's usual error path.
                       if (grid->directory().failed())
                           throw std::runtime_error("the directory file could not be rewritten");
                       return marked;
                   }),
      m_driver(*window.pane(), *this, m_recipients, *this, m_line)
{
    // This hands the TCP and DTP transports of this object to the driver.
    m_driver.setOtherTransports(this);
}

QString MainWindowSend::viesti() const { return m_window.messageText(); }

QString MainWindowSend::lähettäjä() const { return m_window.senderText(); }

Profile MainWindowSend::checkedProfile() const { return m_window.checkedProfile(); }

SettingsControlTexts MainWindowSend::controlTexts() const { return m_window.settingsControlTexts(); }

void MainWindowSend::AppendLogLine(const QString& line) { ::AppendLogLine(line); }

bool MainWindowSend::obtainPassword(const QString& profileFile)
{
    const std::optional<QString> password = tcpPassword(profileFile);
    // When no password is given, the stored one is cleared, so an earlier password is never
    // reused.
    m_password = password.value_or(QString());
    return password.has_value();
}

void MainWindowSend::sendThroughGateway(SendDriver& driver, const QString& profileFile)
{
    TcpSendRequest request;
    request.dataFolder = appPaths().dataFolder;
    request.profileFile = profileFile;
    request.tcpip = m_window.tcpipControlTexts();
    request.password = m_password;
    // Only the first 160 characters of the message are converted and sent.
    request.convertedMessage = ToServiceCentreAlphabet(viesti().left(160));
    request.sender = lähettäjä();
    for (const DirectoryEntry& e : driver.recipients().entries())
        request.recipients.push_back({e.number, e.name, e.marked});
    // The driver only knows Accepted and NoAcknowledgement here; every other TCP outcome becomes
    // NoAcknowledgement.
    runTcpSend(request, [&driver](TcpOutcome outcome, const QString& name, const QString& number) {
        driver.report(outcome == TcpOutcome::Accepted ? SendOutcome::Accepted : SendOutcome::NoAcknowledgement, name,
                      number);
    });
}

void MainWindowSend::sendThroughDataCard(SendDriver& driver)
{
    // The data card reads the directory file itself rather than going through the recipient
    // source.
    SendByDataCard(driver, controlTexts(), appPaths().dataFolder + QStringLiteral("vastaan.dat"), viesti());
}
