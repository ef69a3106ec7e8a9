/*
 * Builds the communication settings dialog, then fills it from the profile file named under
 * "Asetustiedosto" of the main settings and applies that profile to the serial port object it was
 * given. Which controls are shown, hidden or disabled depends on the profile's file name: the own
 * profile, the AT profile, the data card profile or any other preset. textBoxes pairs each line
 * edit with its ProfileSettings field and serves both loading and collecting, so a new text field
 * needs one entry there. OK writes the collected values, warns about an unusable port, hides the
 * form and loads it again; the test runs on unsaved values.
 */
#include "settings/asetukset.h"

#include "platform/Comm1.h"
#include "platform/Logging.h"
#include "platform/MessageBox.h"
#include "platform/Named.h"
#include "platform/SerialPorts.h"
#include "settings/ConnectionTestProgress.h"
#include "settings/ProfileSettings.h"
#include "settings/Profiles.h"
#include "settings/SettingsMessages.h"
#include "settings/SettingsStore.h"
#include "settings/SettingsTexts.h"
#include "settings/SettingsValues.h"
#include "settings/TypedLengthLimit.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QRadioButton* option(const QString& array, int index, const QString& text, QWidget* parent)
{
    auto* b = named(new QRadioButton(text, parent), array);
    // Every button of a group gets the same array name; its place in the group is kept as the
    // dynamic property "index".
    b->setProperty("index", index);
    return b;
}

QLineEdit* box(const QString& name, QWidget* parent) { return named(new QLineEdit(parent), name); }

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    return named(new QLabel(text, parent), name);
}

// Selects the option a profile value names; with none the group keeps what it showed.
template <std::size_t N> void check(const std::array<QRadioButton*, N>& group, std::optional<int> option)
{
    // group[*option] is not range-checked, so the option must be below N.
    if (option)
        group[*option]->setChecked(true);
}

// Returns the first checked button's place, or nothing when none is checked, as before a profile
// value has selected one.
template <std::size_t N> std::optional<int> checkedOption(const std::array<QRadioButton*, N>& group)
{
    for (int k = 0; k < int(N); ++k)
        if (group[k]->isChecked())
            return k;
    return std::nullopt;
}

} // namespace

asetukset::asetukset(Comm1& comm, QWidget* parent) : QDialog(parent), m_comm(comm)
{
    setObjectName(QStringLiteral("asetukset"));
    buildForm();
    Form_Load();
}

asetukset::~asetukset() = default;

void asetukset::buildForm()
{
    const SettingsTexts& t = settingsTexts();
    auto* root = new QVBoxLayout(this);
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Serial group: port, speed and the four option groups.
    auto* frame3D2 = named(new QGroupBox(t.Frame3D2, this), QStringLiteral("Frame3D2"));
    auto* serial = new QGridLayout(frame3D2);
    m_portti = named(new QComboBox(frame3D2), QStringLiteral("portti"));
    // Editable, so a port or speed not in the list can be typed.
    m_portti->setEditable(true);
    m_nopeus = named(new QComboBox(frame3D2), QStringLiteral("nopeus"));
    m_nopeus->setEditable(true);
    m_porttiKuvaus = label(QStringLiteral("porttiKuvaus"), QString(), frame3D2);
    m_porttiKuvaus->setWordWrap(true);
    connect(m_portti, &QComboBox::currentTextChanged, this, [this](const QString& port) {
        const int item = m_portti->findText(port);
        // findText matches exactly and case-sensitively, so a typed "com1" or any port not in the
        // list leaves the description empty.
        m_porttiKuvaus->setText(item < 0 ? QString() : m_portti->itemData(item, Qt::ToolTipRole).toString());
    });
    serial->addWidget(label(QStringLiteral("Label4"), t.Label4, frame3D2), 0, 0);
    serial->addWidget(m_portti, 1, 0);
    serial->addWidget(label(QStringLiteral("Label5"), t.Label5, frame3D2), 2, 0);
    serial->addWidget(m_nopeus, 3, 0);
    // Row 5 spans all four columns, under the flow-control group of row 4; the other three groups
    // span rows 0 to 4.
    serial->addWidget(m_porttiKuvaus, 5, 0, 1, 4);

    // The size of buttons decides how many options a group has, and texts(k) gives the caption of
    // button k.
    auto group = [&](const QString& frameName, const QString& title, auto& buttons, const QString& array,
                     const auto& texts, int row, int column, int rowSpan) {
        auto* frame = named(new QGroupBox(title, frame3D2), frameName);
        auto* layout = new QVBoxLayout(frame);
        for (int k = 0; k < int(buttons.size()); ++k) {
            buttons[k] = option(array, k, texts(k), frame);
            layout->addWidget(buttons[k]);
        }
        serial->addWidget(frame, row, column, rowSpan, 1);
    };
    group(
        QStringLiteral("Frame3D6"), t.Frame3D6, m_vuonohjaus, QStringLiteral("vuonohjaus"),
        [&](int k) { return t.vuonohjaus[k]; }, 4, 0, 1);
    group(
        QStringLiteral("Frame3D5"), t.Frame3D5, m_pariteetti, QStringLiteral("pariteetti"),
        [&](int k) { return t.pariteetti[k]; }, 0, 1, 5);
    // Data-bit captions run from 4 to 8, matching the offset of 4 in dataBitsOption.
    group(
        QStringLiteral("Frame3D3"), t.Frame3D3, m_datab, QStringLiteral("datab"),
        [](int k) { return QString::number(k + 4); }, 0, 2, 5);
    // The stop-bit captions come from stopBitsText: "1", "1.5" and "2".
    group(QStringLiteral("Frame3D4"), t.Frame3D4, m_stopb, QStringLiteral("stopb"), stopBitsText, 0, 3, 5);
    root->addWidget(frame3D2);

    // Modem and timing panel.
    m_panel1 = named(new QFrame(this), QStringLiteral("panel1"));
    m_panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* p1 = new QGridLayout(m_panel1);
    auto* frame3D1 = named(new QGroupBox(t.Frame3D1, m_panel1), QStringLiteral("Frame3D1"));
    auto* modem = new QGridLayout(frame3D1);
    m_soitto = box(QStringLiteral("soitto"), frame3D1);
    m_katko1 = box(QStringLiteral("katko1"), frame3D1);
    m_katko2 = box(QStringLiteral("katko2"), frame3D1);
    m_alustus = box(QStringLiteral("alustus"), frame3D1);
    modem->addWidget(label(QStringLiteral("Label1"), t.Label1, frame3D1), 0, 0);
    modem->addWidget(m_soitto, 0, 1, 1, 2);
    modem->addWidget(label(QStringLiteral("Label2"), t.Label2, frame3D1), 1, 0);
    modem->addWidget(m_katko1, 1, 1);
    modem->addWidget(m_katko2, 1, 2);
    modem->addWidget(label(QStringLiteral("Label3"), t.Label3, frame3D1), 2, 0);
    modem->addWidget(m_alustus, 2, 1, 1, 2);
    p1->addWidget(frame3D1, 0, 0, 1, 3);

    // One row each: label, box, unit label; returns the row's widgets.
    auto timing = [&](int row, const QString& labelName, const QString& text, QLineEdit*& edit, const QString& name,
                      const QString& unitName, const QString& unit) {
        // A row is a label, a box and, only when a unit name is given, a unit label, placed from
        // column 0. The widgets are returned so that a whole row can be hidden.
        edit = box(name, m_panel1);
        QList<QWidget*> widgets{label(labelName, text, m_panel1), edit};
        if (!unitName.isEmpty())
            widgets << label(unitName, unit, m_panel1);
        for (int column = 0; column < widgets.size(); ++column)
            p1->addWidget(widgets[column], row, column);
        return widgets;
    };
    timing(1, QStringLiteral("Label6"), t.Label6, m_Aikakatkaisu, QStringLiteral("Aikakatkaisu"),
           QStringLiteral("sekunnissa"), t.sekunnissa);
    // Hidden for the AT profile: the modem group, the delay row and the prefix row.
    m_notForPhone = {frame3D1};
    m_notForPhone << timing(2, QStringLiteral("Label10"), t.Label10, m_viive, QStringLiteral("viive"),
                            QStringLiteral("Label9"), t.Label9);
    timing(3, QStringLiteral("Label8"), t.Label8, m_odota, QStringLiteral("odota"), QStringLiteral("Label11"),
           t.Label11);
    m_notForPhone << timing(4, QStringLiteral("Label7"), t.Label7, m_etu, QStringLiteral("etu"), QString(), QString());
    // The AT profile's own row, shown only for it.
    m_phoneOnly = timing(5, QStringLiteral("Label12"), t.viestikeskus, m_viestikeskus, QStringLiteral("viestikeskus"),
                         QString(), QString());
    // Service centre and centre number boxes take 32 typed characters.
    limitTypedLength(m_viestikeskus, 32);
    for (QWidget* w : m_phoneOnly)
        w->hide();
    // The connection time-out and the delay take three typed characters.
    limitTypedLength(m_Aikakatkaisu, 3);
    limitTypedLength(m_viive, 3);
    root->addWidget(m_panel1);

    // Service-centre panel, shown in place of the modem panel for the data card.
    m_panel2 = named(new QFrame(this), QStringLiteral("panel2"));
    m_panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* p2 = new QGridLayout(m_panel2);
    p2->addWidget(label(QStringLiteral("sanomakeskus"), t.sanomakeskus, m_panel2), 0, 1);
    p2->addWidget(label(QStringLiteral("label13"), t.label13, m_panel2), 0, 2);
    // Four service-centre rows, each below the headings: an untitled option button, a name box and
    // a number box.
    for (int k = 0; k < 4; ++k) {
        m_Option3D1[k] = option(QStringLiteral("Option3D1"), k, QString(), m_panel2);
        m_keskus[k] = box(QStringLiteral("keskus%1").arg(k + 1), m_panel2);
        m_numero[k] = box(QStringLiteral("numero%1").arg(k + 1), m_panel2);
        limitTypedLength(m_numero[k], 32);
        p2->addWidget(m_Option3D1[k], k + 1, 0);
        p2->addWidget(m_keskus[k], k + 1, 1);
        p2->addWidget(m_numero[k], k + 1, 2);
    }
    // Shown only for DTP2.ini, where it replaces the modem panel.
    m_panel2->hide();
    root->addWidget(m_panel2);

    auto* buttons = new QHBoxLayout;
    auto* ok = named(new QPushButton(QStringLiteral("&OK"), this), QStringLiteral("OK"));
    auto* peruuta = named(new QPushButton(t.Peruuta, this), QStringLiteral("Peruuta"));
    auto* command1 = named(new QPushButton(t.Command1, this), QStringLiteral("Command1"));
    auto* testaa = m_testaa = named(new QPushButton(t.testaa, this), QStringLiteral("testaa"));
    ok->setDefault(true);
    // Each button is added in this order and connected to its handler.
    for (auto [button, handler] : {std::pair{ok, &asetukset::OK_Click},
                                   {peruuta, &asetukset::Peruuta_Click},
                                   {command1, &asetukset::Command1_Click},
                                   {testaa, &asetukset::testaa_Click}}) {
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, handler);
    }
    root->addLayout(buttons);
}

void asetukset::Form_Load()
{
    setWindowTitle(settingsTexts().caption);
    fillPortList();
    // The eight speeds of the old serial cards, then those of today's USB
    // modems and phones.
    m_nopeus->addItems(
        QStringLiteral("110 300 600 1200 2400 9600 14400 19200 38400 57600 115200").split(QLatin1Char(' ')));
    // No item is selected until the profile's text is set. setCurrentText on an editable box puts
    // the text in the edit field even when no item matches.
    m_portti->setCurrentIndex(-1);
    m_nopeus->setCurrentIndex(-1);
    LoadSettingsDialog();
}

void asetukset::LoadSettingsDialog()
{
    const QString folder = appPaths().dataFolder;
    // The profile is chosen by exact comparison of full paths below, so a setting such as "AT.ini"
    // matches none of the known names and is handled as a fixed preset.
    m_settingsPath = folder + ReadSetting(kMainSection, QStringLiteral("Asetustiedosto"), appPaths().indexFile);

    // Only the own profile and the AT one let the user choose the line format;
    // the other presets fix it. The data card needs service centres instead of
    // modem commands. The AT profile talks to a phone or USB modem by itself:
    // it has no dial or hang-up commands, no delay after a connection and no
    // sender prefix, so those rows are hidden (they keep and write back what
    // they were loaded with); its service centre number has a row of its own.
    m_atProfile = m_settingsPath == folder + QStringLiteral("at.ini");
    // This method never undoes a show, hide or disable done by an earlier load.
    if (m_atProfile) {
        for (QWidget* w : m_notForPhone)
            w->hide();
        for (QWidget* w : m_phoneOnly)
            w->show();
    } else if (m_settingsPath != folder + QStringLiteral("asetus.ini")) {
        const auto disable = [](const auto& group) {
            for (auto* b : group)
                b->setEnabled(false);
        };
        disable(m_vuonohjaus);
        disable(m_pariteetti);
        disable(m_datab);
        disable(m_stopb);
        if (m_settingsPath == folder + QStringLiteral("DTP2.ini")) {
            m_panel2->show();
            m_panel1->hide();
        }
        // The dial box, the prefix box and the service centres stay editable in fixed presets.
        for (QLineEdit* e : {m_viive, m_odota, m_Aikakatkaisu, m_katko1, m_katko2, m_alustus})
            e->setEnabled(false);
    }

    ProfileSettings s = readProfileSettings(m_settingsPath);
    // Each pair points into s, which outlives the loop.
    for (auto [edit, text] : textBoxes(s))
        edit->setText(*text);
    m_portti->setCurrentText(s.portti);
    m_nopeus->setCurrentText(s.nopeus);
    check(m_pariteetti, s.pariteetti);
    check(m_datab, s.data);
    check(m_stopb, s.stop);
    check(m_vuonohjaus, s.vuonohjaus);
    check(m_Option3D1, s.keskus);
    // The port object gets the file's values on every load, including the one after OK.
    configureSerialPort(m_comm, s);
}

// The pointers refer into the caller's s and are valid only while it lives; the order of the pairs
// does not matter to either caller.
std::vector<std::pair<QLineEdit*, QString*>> asetukset::textBoxes(ProfileSettings& s) const
{
    std::vector<std::pair<QLineEdit*, QString*>> boxes{{m_odota, &s.odota},
                                                       {m_viive, &s.viive},
                                                       {m_etu, &s.etuliite},
                                                       {m_Aikakatkaisu, &s.aikakatkaisu},
                                                       {m_soitto, &s.soitto},
                                                       {m_katko1, &s.katkaise1},
                                                       {m_katko2, &s.katkaise2},
                                                       {m_alustus, &s.alustus},
                                                       {m_viestikeskus, &s.viestikeskus}};
    for (int k = 0; k < 4; ++k) {
        // Service-centre names go to nimi and numbers to numero, row by row.
        boxes.emplace_back(m_keskus[k], &s.nimi[k]);
        boxes.emplace_back(m_numero[k], &s.numero[k]);
    }
    return boxes;
}

ProfileSettings asetukset::settingsOfControls() const
{
    ProfileSettings s;
    for (auto [edit, text] : textBoxes(s))
        *text = edit->text();
    // For an editable combo box this is the typed text, which may name no list item.
    s.portti = m_portti->currentText();
    s.nopeus = m_nopeus->currentText();
    s.pariteetti = checkedOption(m_pariteetti);
    s.data = checkedOption(m_datab);
    s.stop = checkedOption(m_stopb);
    s.vuonohjaus = checkedOption(m_vuonohjaus);
    s.keskus = checkedOption(m_Option3D1);
    return s;
}

// The third argument is true only when the modem panel is hidden, which LoadSettingsDialog does
// only for DTP2.ini.
void asetukset::OK_Click()
{
    // The service centres belong to the data card, whose panel replaces the
    // modem panel. isHidden, not isVisible: the form itself may be hidden.
    if (!writeCommunicationSettings(settingsOfControls(), m_settingsPath, m_panel1->isHidden())) {
        // The dialog stays open with what was typed, so OK can be tried again.
        reportSettingsNotSaved(m_settingsPath);
        return;
    }
    // Checked only after a successful write, and it never blocks the save.
    warnAboutPort(m_portti->currentText().trimmed());
    hide();
    // Reloading reapplies the saved profile to the port object.
    LoadSettingsDialog();
}

void asetukset::fillPortList()
{
    // COMn keeps its meaning through the index file; the item tells where it leads.
    for (short n = 1; n <= 4; ++n) {
        // COM1 to COM4 are added to the empty list first, so n - 1 is each one's index; their
        // description is the device path the port object gives for n.
        m_portti->addItem(QStringLiteral("COM%1").arg(n));
        m_portti->setItemData(n - 1, m_comm.devicePathOf(n), Qt::ToolTipRole);
    }
    // Detected ports follow, each with its own description.
    for (const SerialPortEntry& port : availableSerialPorts()) {
        m_portti->addItem(port.path);
        m_portti->setItemData(m_portti->count() - 1, port.description, Qt::ToolTipRole);
    }
}

void asetukset::warnAboutPort(const QString& portti)
{
    if (portti.isEmpty())
        return;
    // A name that leads to no device gives the notAPort text; otherwise an empty problem from
    // serialDeviceProblem means the port can be used.
    const std::optional<QString> device = serialDeviceOf(portti, m_comm);
    const QString problem = device ? serialDeviceProblem(*device) : settingsMessageTexts().notAPort;
    if (problem.isEmpty())
        return;
    // Logs the device too, empty when there is none, before showing the message.
    qCWarning(lcSerial) << "saved port" << portti << (device ? *device : QString()) << "cannot be opened:" << problem;
    showMessage(settingsMessageTexts().portNotUsable.arg(portti, problem), MsgIcon::Exclamation);
}

void asetukset::testaa_Click()
{
    // The test uses the values on the form, saved or not, and the AT flag set by the last load.
    SerialConnectionTest test(settingsOfControls(), m_atProfile);
    m_testaa->setEnabled(false);
    // test lives on this stack frame and is held by reference, so runConnectionTest must be
    // finished with it when it returns.
    runConnectionTest(
        this, [&] { return test.run(); }, [&] { test.cancel(); });
    m_testaa->setEnabled(true);
}

void asetukset::Peruuta_Click() { hide(); }

// Help is left to whatever handles helpRequested.
void asetukset::Command1_Click() { emit helpRequested(); }

// Built from the controls, not from the file.
SettingsControlTexts asetukset::controlTexts() const { return controlTextsOf(settingsOfControls()); }
