#include "settings/asetukset.h"

#include "platform/Logging.h"
#include "send/Comm1.h"
#include "settings/PrivateProfileFile.h"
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
#include <functional>

namespace {

const QString kAsetukset = QStringLiteral("Asetukset");
const QString kSanomakeskus = QStringLiteral("Sanomakeskus");
const QString kModeemi = QStringLiteral("Modeemin ohjaus");

template <typename T> T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

QRadioButton* option(const QString& array, int index, QWidget* parent)
{
    auto* b = named(new QRadioButton(parent), array);
    b->setProperty("index", index);
    return b;
}

QLineEdit* box(const QString& name, QWidget* parent) { return named(new QLineEdit(parent), name); }

QLabel* label(const QString& name, QWidget* parent) { return named(new QLabel(parent), name); }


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
    auto* root = new QVBoxLayout(this);
    root->setSizeConstraint(QLayout::SetFixedSize);

    // Serial group: port, speed and the four option groups.
    m_Frame3D2 = named(new QGroupBox(this), QStringLiteral("Frame3D2"));
    auto* serial = new QGridLayout(m_Frame3D2);
    m_Label4 = label(QStringLiteral("Label4"), m_Frame3D2);
    m_portti = named(new QComboBox(m_Frame3D2), QStringLiteral("portti"));
    m_portti->setEditable(true);
    m_Label5 = label(QStringLiteral("Label5"), m_Frame3D2);
    m_nopeus = named(new QComboBox(m_Frame3D2), QStringLiteral("nopeus"));
    m_nopeus->setEditable(true);
    serial->addWidget(m_Label4, 0, 0);
    serial->addWidget(m_portti, 1, 0);
    serial->addWidget(m_Label5, 2, 0);
    serial->addWidget(m_nopeus, 3, 0);

    auto group = [&](QGroupBox*& frame, const QString& frameName, auto& buttons, const QString& array,
                     int row, int column, int rowSpan) {
        frame = named(new QGroupBox(m_Frame3D2), frameName);
        auto* layout = new QVBoxLayout(frame);
        for (int k = 0; k < int(buttons.size()); ++k) {
            buttons[k] = option(array, k, frame);
            layout->addWidget(buttons[k]);
        }
        serial->addWidget(frame, row, column, rowSpan, 1);
    };
    group(m_Frame3D6, QStringLiteral("Frame3D6"), m_vuonohjaus, QStringLiteral("vuonohjaus"), 4, 0, 1);
    group(m_Frame3D5, QStringLiteral("Frame3D5"), m_pariteetti, QStringLiteral("pariteetti"), 0, 1, 5);
    group(m_Frame3D3, QStringLiteral("Frame3D3"), m_datab, QStringLiteral("datab"), 0, 2, 5);
    group(m_Frame3D4, QStringLiteral("Frame3D4"), m_stopb, QStringLiteral("stopb"), 0, 3, 5);
    root->addWidget(m_Frame3D2);

    // Modem and timing panel.
    m_panel1 = named(new QFrame(this), QStringLiteral("panel1"));
    m_panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* p1 = new QGridLayout(m_panel1);
    m_Frame3D1 = named(new QGroupBox(m_panel1), QStringLiteral("Frame3D1"));
    auto* modem = new QGridLayout(m_Frame3D1);
    m_Label1 = label(QStringLiteral("Label1"), m_Frame3D1);
    m_soitto = box(QStringLiteral("soitto"), m_Frame3D1);
    m_Label2 = label(QStringLiteral("Label2"), m_Frame3D1);
    m_katko1 = box(QStringLiteral("katko1"), m_Frame3D1);
    m_katko2 = box(QStringLiteral("katko2"), m_Frame3D1);
    m_Label3 = label(QStringLiteral("Label3"), m_Frame3D1);
    m_alustus = box(QStringLiteral("alustus"), m_Frame3D1);
    modem->addWidget(m_Label1, 0, 0);
    modem->addWidget(m_soitto, 0, 1, 1, 2);
    modem->addWidget(m_Label2, 1, 0);
    modem->addWidget(m_katko1, 1, 1);
    modem->addWidget(m_katko2, 1, 2);
    modem->addWidget(m_Label3, 2, 0);
    modem->addWidget(m_alustus, 2, 1, 1, 2);
    p1->addWidget(m_Frame3D1, 0, 0, 1, 3);

    m_Label6 = label(QStringLiteral("Label6"), m_panel1);
    m_Aikakatkaisu = box(QStringLiteral("Aikakatkaisu"), m_panel1);
    limitTypedLength(m_Aikakatkaisu, 3);
    m_sekunnissa = label(QStringLiteral("sekunnissa"), m_panel1);
    m_Label10 = label(QStringLiteral("Label10"), m_panel1);
    m_viive = box(QStringLiteral("viive"), m_panel1);
    limitTypedLength(m_viive, 3);
    m_Label9 = label(QStringLiteral("Label9"), m_panel1);
    m_Label8 = label(QStringLiteral("Label8"), m_panel1);
    m_odota = box(QStringLiteral("odota"), m_panel1);
    m_Label11 = label(QStringLiteral("Label11"), m_panel1);
    m_Label7 = label(QStringLiteral("Label7"), m_panel1);
    m_etu = box(QStringLiteral("etu"), m_panel1);
    const std::array<std::array<QWidget*, 3>, 4> timing{{
        {m_Label6, m_Aikakatkaisu, m_sekunnissa},
        {m_Label10, m_viive, m_Label9},
        {m_Label8, m_odota, m_Label11},
        {m_Label7, m_etu, nullptr},
    }};
    for (int r = 0; r < int(timing.size()); ++r) {
        for (int c = 0; c < 3; ++c) {
            if (timing[r][c])
                p1->addWidget(timing[r][c], r + 1, c);
        }
    }
    root->addWidget(m_panel1);

    // Service-centre panel, shown in place of the modem panel for the data card.
    m_panel2 = named(new QFrame(this), QStringLiteral("panel2"));
    m_panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* p2 = new QGridLayout(m_panel2);
    m_sanomakeskus = label(QStringLiteral("sanomakeskus"), m_panel2);
    m_label13 = label(QStringLiteral("label13"), m_panel2);
    p2->addWidget(m_sanomakeskus, 0, 1);
    p2->addWidget(m_label13, 0, 2);
    for (int k = 0; k < 4; ++k) {
        m_Option3D1[k] = option(QStringLiteral("Option3D1"), k, m_panel2);
        m_keskus[k] = box(QStringLiteral("keskus%1").arg(k + 1), m_panel2);
        m_numero[k] = box(QStringLiteral("numero%1").arg(k + 1), m_panel2);
        limitTypedLength(m_numero[k], 32);
        p2->addWidget(m_Option3D1[k], k + 1, 0);
        p2->addWidget(m_keskus[k], k + 1, 1);
        p2->addWidget(m_numero[k], k + 1, 2);
    }
    m_panel2->hide();
    root->addWidget(m_panel2);

    auto* buttons = new QHBoxLayout;
    m_OK = named(new QPushButton(this), QStringLiteral("OK"));
    m_Peruuta = named(new QPushButton(this), QStringLiteral("Peruuta"));
    m_Command1 = named(new QPushButton(this), QStringLiteral("Command1"));
    m_OK->setDefault(true);
    buttons->addWidget(m_OK);
    buttons->addWidget(m_Peruuta);
    buttons->addWidget(m_Command1);
    root->addLayout(buttons);

    connect(m_OK, &QPushButton::clicked, this, &asetukset::OK_Click);
    connect(m_Peruuta, &QPushButton::clicked, this, &asetukset::Peruuta_Click);
    connect(m_Command1, &QPushButton::clicked, this, &asetukset::Command1_Click);
}

void asetukset::Form_Load()
{
    const SettingsTexts& t = settingsTexts();
    setWindowTitle(t.caption);
    m_Frame3D2->setTitle(t.Frame3D2);
    m_Label4->setText(t.Label4);
    m_Label5->setText(t.Label5);
    m_Frame3D6->setTitle(t.Frame3D6);
    for (int k = 0; k < 4; ++k)
        m_vuonohjaus[k]->setText(t.vuonohjaus[k]);
    m_Frame3D5->setTitle(t.Frame3D5);
    for (int k = 0; k < 5; ++k)
        m_pariteetti[k]->setText(t.pariteetti[k]);
    m_Frame3D3->setTitle(t.Frame3D3);
    for (int k = 0; k < 5; ++k)
        m_datab[k]->setText(QString::number(k + 4));
    m_Frame3D4->setTitle(t.Frame3D4);
    for (int k = 0; k < 3; ++k)
        m_stopb[k]->setText(stopBitsText(k));
    m_Frame3D1->setTitle(t.Frame3D1);
    m_Label1->setText(t.Label1);
    m_Label2->setText(t.Label2);
    m_Label3->setText(t.Label3);
    m_Label6->setText(t.Label6);
    m_sekunnissa->setText(t.sekunnissa);
    m_Label10->setText(t.Label10);
    m_Label9->setText(t.Label9);
    m_Label8->setText(t.Label8);
    m_Label11->setText(t.Label11);
    m_Label7->setText(t.Label7);
    m_sanomakeskus->setText(t.sanomakeskus);
    m_label13->setText(t.label13);
    m_OK->setText(QStringLiteral("&OK"));
    m_Peruuta->setText(t.Peruuta);
    m_Command1->setText(t.Command1);

    m_portti->addItems(
        {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"), QStringLiteral("COM4")});
    m_nopeus->addItems({QStringLiteral("110"), QStringLiteral("300"), QStringLiteral("600"),
                        QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("9600"),
                        QStringLiteral("14400"), QStringLiteral("19200")});
    m_portti->setCurrentIndex(-1);
    m_nopeus->setCurrentIndex(-1);
    LoadSettingsDialog();
}

void asetukset::LoadSettingsDialog()
{
    const QString folder = appPaths().dataFolder;
    m_settingsPath =
        folder + ReadSetting(kMainSection, QStringLiteral("Asetustiedosto"), appPaths().indexFile);
    const QString& file = m_settingsPath;

    // Only the own profile lets the user choose the line format; the presets fix
    // it. The data card needs service centres instead of modem commands.
    if (m_settingsPath != folder + QStringLiteral("asetus.ini")) {
        for (auto* b : m_vuonohjaus)
            b->setEnabled(false);
        for (auto* b : m_pariteetti)
            b->setEnabled(false);
        for (auto* b : m_datab)
            b->setEnabled(false);
        for (auto* b : m_stopb)
            b->setEnabled(false);
        if (m_settingsPath == folder + QStringLiteral("DTP2.ini")) {
            m_panel2->show();
            m_panel1->hide();
        }
        for (QLineEdit* e : {m_viive, m_odota, m_Aikakatkaisu, m_katko1, m_katko2, m_alustus})
            e->setEnabled(false);
    }

    // Each value is read on its own; one that fails is logged and the rest still load.
    const auto step = [](const auto& load) { runSkippingOnError(lcSettings, "profile value", load); };
    auto read = [&](const QString& section, const QString& key, int* copied = nullptr) {
        return ReadSetting(section, key, file, 4096, copied);
    };

    step([&] { m_odota->setText(leadingNumberText(read(kAsetukset, QStringLiteral("odota")))); });
    step([&] { m_viive->setText(leadingNumberText(read(kAsetukset, QStringLiteral("viive")))); });
    step([&] { m_etu->setText(read(kAsetukset, QStringLiteral("etuliite"))); });
    step([&] {
        const QString portti = read(kAsetukset, QStringLiteral("portti"));
        m_portti->setCurrentText(portti);
        const auto port = portNumber(portti);
        if (!port)
            return;
        m_comm.CommPort(*port);
    });
    const QString nopeus = read(kAsetukset, QStringLiteral("nopeus"));
    const QString pariteetti = read(kAsetukset, QStringLiteral("pariteetti"));
    const QString data = read(kAsetukset, QStringLiteral("data"));
    const QString stop = read(kAsetukset, QStringLiteral("stop"));
    step([&] { m_nopeus->setCurrentText(nopeus); });
    step([&] {
        if (const auto p = parityOption(pariteetti))
            m_pariteetti[*p]->setChecked(true);
    });
    step([&] {
        if (const auto d = dataBitsOption(data))
            m_datab[*d]->setChecked(true);
    });
    step([&] {
        const auto s = stopBitsOption(stop);
        if (!s)
            return;
        m_stopb[*s]->setChecked(true);
        // Parts of the line settings whose value was out of range are missing,
        // and the port then refuses the text and keeps what it had.
        if (const auto settings = lineSettingsText(nopeus, pariteetti, data, stop))
            m_comm.Settings(*settings);
    });
    step([&] {
        const auto h = flowControlOption(read(kAsetukset, QStringLiteral("vuonohjaus")));
        if (!h)
            return;
        m_vuonohjaus[*h]->setChecked(true);
        m_comm.Handshaking(*h);
    });
    step([&] { m_Aikakatkaisu->setText(read(kAsetukset, QStringLiteral("aikakatkaisu"))); });
    step([&] {
        for (int k = 0; k < 4; ++k)
            m_keskus[k]->setText(read(kSanomakeskus, QStringLiteral("Nimi%1").arg(k + 1)));
        for (int k = 0; k < 4; ++k)
            m_numero[k]->setText(read(kSanomakeskus, QStringLiteral("Numero%1").arg(k + 1)));
        int copied = 0;
        const QString keskus = read(kSanomakeskus, QStringLiteral("Keskus"), &copied);
        if (copied < 1)
            return;
        if (const auto n = centreOption(keskus))
            m_Option3D1[*n]->setChecked(true);
    });
    step([&] {
        m_soitto->setText(read(kModeemi, QStringLiteral("soitto")));
        m_katko1->setText(read(kModeemi, QStringLiteral("katkaise1")));
        m_katko2->setText(read(kModeemi, QStringLiteral("katkaise2")));
        m_alustus->setText(read(kModeemi, QStringLiteral("alustus")));
    });
}

void asetukset::OK_Click()
{
    const QString& file = m_settingsPath;
    keepProfileFilePrivate(file);
    bool saved = true;
    auto write = [&](const QString& section, const QString& key, const QString& value) {
        saved = WriteSetting(section, key, value, file) != 0 && saved;
    };
    write(kAsetukset, QStringLiteral("portti"), m_portti->currentText());
    write(kAsetukset, QStringLiteral("odota"), m_odota->text());
    write(kAsetukset, QStringLiteral("viive"), m_viive->text());
    write(kAsetukset, QStringLiteral("etuliite"), m_etu->text());
    write(kAsetukset, QStringLiteral("nopeus"), m_nopeus->currentText());
    write(kAsetukset, QStringLiteral("aikakatkaisu"), m_Aikakatkaisu->text());

    write(kModeemi, QStringLiteral("soitto"), m_soitto->text());
    write(kModeemi, QStringLiteral("katkaise1"), m_katko1->text());
    write(kModeemi, QStringLiteral("katkaise2"), m_katko2->text());
    write(kModeemi, QStringLiteral("alustus"), m_alustus->text());

    // A group with no option selected leaves its key as it is.
    for (int k = 0; k < 5; ++k) {
        if (m_pariteetti[k]->isChecked())
            write(kAsetukset, QStringLiteral("pariteetti"), QString::number(k));
    }
    for (int k = 0; k < 5; ++k) {
        if (m_datab[k]->isChecked())
            write(kAsetukset, QStringLiteral("data"), QString::number(k + 4));
    }
    for (int k = 0; k < 3; ++k) {
        if (m_stopb[k]->isChecked())
            write(kAsetukset, QStringLiteral("stop"), stopBitsText(k));
    }
    for (int k = 0; k < 4; ++k) {
        if (m_vuonohjaus[k]->isChecked())
            write(kAsetukset, QStringLiteral("vuonohjaus"), QString::number(k));
    }

    // The service centres belong to the data card, whose panel replaces the
    // modem panel. isHidden, not isVisible: the form itself may be hidden.
    if (m_panel1->isHidden()) {
        for (int k = 0; k < 4; ++k) {
            if (m_Option3D1[k]->isChecked())
                write(kSanomakeskus, QStringLiteral("Keskus"), QString::number(k + 1));
        }
        for (int k = 0; k < 4; ++k)
            write(kSanomakeskus, QStringLiteral("Numero%1").arg(k + 1), m_numero[k]->text());
        for (int k = 0; k < 4; ++k)
            write(kSanomakeskus, QStringLiteral("Nimi%1").arg(k + 1), m_keskus[k]->text());
    }

    if (!saved) {
        // The dialog stays open with what was typed, so OK can be tried again.
        reportSettingsNotSaved(file);
        return;
    }
    hide();
    LoadSettingsDialog();
}

void asetukset::Peruuta_Click() { hide(); }

void asetukset::Command1_Click() { emit helpRequested(); }

SettingsControlTexts asetukset::controlTexts() const
{
    SettingsControlTexts t;
    t.soitto = m_soitto->text();
    t.alustus = m_alustus->text();
    t.katko1 = m_katko1->text();
    t.katko2 = m_katko2->text();
    t.etu = m_etu->text();
    t.odota = m_odota->text();
    t.viive = m_viive->text();
    t.Aikakatkaisu = m_Aikakatkaisu->text();
    for (int k = 0; k < 4; ++k) {
        if (m_Option3D1[k]->isChecked())
            t.selectedCentre = k;
        t.keskus[k] = m_keskus[k]->text();
        t.numero[k] = m_numero[k]->text();
    }
    return t;
}
