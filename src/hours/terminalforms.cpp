/*
 * Carries a badge from the terminal line to the worker's registrations. CommunicationWindow owns
 * the TimeClockClient, whose callbacks redraw the window, raise it when the line is lost, or open
 * "regpj" with the badge. RegistrationScreen keeps one TerminalDay, paints it onto thirty buttons
 * and passes their presses back to it. When a project has several modules, start() opens "pjregmd"
 * and goes by its result, a module code or "EXIT". Both are opened modally, so the client's
 * callback returns only once the worker's screen has closed.
 */
#include "hours/terminalforms.h"

#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/ui/messages.h"
#include "session/app.h"
#include "session/systemsettings.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::hours {

using namespace ui::layout;

namespace {

// The device of serial port `number` (counted from 1); empty when no port is set.
QString portName(int number)
{
    if (number < 1)
        return {};
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(number);
#else
    // Device names count from 0 here: port 1 is /dev/ttyS0, where Windows calls it COM1.
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
#endif
}

QLabel* valueLabel(QWidget* parent, const QString& name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(220);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

} // namespace

// --- the line ---

TimeClockClient::Timing& CommunicationWindow::timing()
{
    static TimeClockClient::Timing t;
    return t;
}

QString& CommunicationWindow::portOverride()
{
    static QString port;
    return port;
}

CommunicationWindow::CommunicationWindow() : FormWindow(QStringLiteral("batch"))
{
    setCaption(QStringLiteral("Communicatie"));
    build(Column {
        Widget([this](QWidget* parent) {
            auto* w = new QWidget(parent);
            auto* grid = new QGridLayout(w);
            const char* captions[] = {"Status", "Buffer", "Kaart", "Error"};
            // The three arrays run in step: entry i gives the caption, the member to fill and the
            // object name of row i.
            QLabel** values[] = {&status_, &buffer_, &card_, &error_};
            const char* names[] = {"bstatus", "waarde", "kaart", "ErrorMes"};
            for (int i = 0; i < 4; ++i) {
                grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), w), i, 0);
                *values[i] = valueLabel(w, QString::fromLatin1(names[i]));
                grid->addWidget(*values[i], i, 1);
            }
            colour_ = new QFrame(w);
            colour_->setObjectName(QStringLiteral("StatusColor"));
            colour_->setFixedSize(28, 28);
            grid->addWidget(colour_, 0, 2);
            return w;
        }),
        Buttons {{QStringLiteral("&Herstart Communicatie"),
                  [this] {
                      frame().showMinimized();
                      client_->restart();
                  }},
                 {QStringLiteral("Save log"), [this] { client_->saveLog(); }}},
    });
}

CommunicationWindow::~CommunicationWindow() = default;

bool CommunicationWindow::init()
{
    QString port = portOverride();
    if (port.isEmpty())
        port = portName(session::msys()[session::ms.ms_commbatch].toInt());
    client_ = std::make_unique<TimeClockClient>(port, timing());
    client_->logFile = QDir::current().filePath(QStringLiteral("commlog.txt"));
    client_->logging = session::msys()[session::ms.ms_commlog];
    // The callbacks are in place before start(), and show() runs once by hand so that the window
    // has its texts before the first poll. They capture this, which holds because the window owns
    // the client.
    client_->changed = [this] { show(); };
    client_->lostLine = [this] { lineLost(); };
    client_->action = [this] { registerBadge(); };
    show();
    client_->start();
    // The terminal works in the background: its frame goes down to the work area's bottom at once.
    QTimer::singleShot(0, this, [this] { frame().showMinimized(); });
    return true;
}

void CommunicationWindow::closing()
{
    if (client_)
        client_->saveLog();
}

void CommunicationWindow::show()
{
    if (!client_)
        return;
    status_->setText(client_->statusText());
    buffer_->setText(client_->buffer());
    card_->setText(client_->card());
    error_->setText(client_->error());
    // The index is the numeric value of TimeClockClient::Colour, so this order (yellow, green,
    // red) and that enum must change together.
    const char* colours[] = {"#ffff00", "#00ff00", "#ff0000"};
    colour_->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #808080")
                               .arg(QString::fromLatin1(colours[static_cast<int>(client_->colour())])));
}

// Called by the client once the terminal has confirmed the acknowledgement of a read, or has moved
// on from it. A read of "123" opens the screen with "000123". The client stops its timers
// beforehand, so no request goes out while the screen is open.
void CommunicationWindow::registerBadge()
{
    const QString badge = text::trim(client_->batch()).rightJustified(6, QLatin1Char('0'));
    ui::FormRegistry::instance().openModal(QStringLiteral("regpj"), {Value(badge)});
}

void CommunicationWindow::lineLost()
{
    bringFrameForward(true, true);
}

// --- the worker's registrations ---

RegistrationScreen::RegistrationScreen() : FormWindow(QStringLiteral("regpj"))
{
    setCaption(QStringLiteral("Registraties projecten"));
    // Sized before build(), because the widget builders below store their buttons by index: button
    // k at k - 1.
    buttons_.resize(30);
    auto projectButtons = [this](int first, int count, int columns) {
        return Widget([this, first, count, columns](QWidget* parent) {
            auto* w = new QWidget(parent);
            auto* grid = new QGridLayout(w);
            for (int i = 0; i < count; ++i) {
                // k numbers the buttons across both blocks: i = 7 in the start block is button 14,
                // at row 1, column 1 of that grid, counted from 0.
                const int k = first + i;
                auto* b = new QPushButton(w);
                b->setObjectName(QStringLiteral("Command%1").arg(k));
                b->setMinimumSize(170, 40);
                b->setAutoDefault(false);
                QObject::connect(b, &QPushButton::clicked, this, [this, k] { press(k); });
                buttons_[static_cast<size_t>(k - 1)] = b;
                grid->addWidget(b, i / columns, i % columns);
            }
            return w;
        });
    };
    build(Column {
        Row {Widget([this](QWidget* parent) {
                 name_ = new QLabel(parent);
                 name_->setObjectName(QStringLiteral("Naam"));
                 QFont f = name_->font();
                 f.setPointSizeF(f.pointSizeF() * 1.6);
                 f.setBold(true);
                 name_->setFont(f);
                 return name_;
             }),
             Stretch(), Widget([this](QWidget* parent) {
                 time_ = new QLabel(parent);
                 time_->setObjectName(QStringLiteral("tijd"));
                 QFont f = time_->font();
                 f.setPointSizeF(f.pointSizeF() * 1.6);
                 time_->setFont(f);
                 return time_;
             })},
        ui::label(QStringLiteral("Af te sluiten projecten")),
        projectButtons(1, 6, 6),
        ui::label(QStringLiteral("Start aan project")),
        projectButtons(7, 24, 6),
        Buttons {{QStringLiteral("OK"), [this] { requestClose(); }},
                 {QStringLiteral("Eindregistratie"), [this] { press(99); }}},
    });
    clock_ = new QTimer(this);
    clock_->setInterval(1000);
    QObject::connect(clock_, &QTimer::timeout, this,
                     [this] { time_->setText(clock::now().time().toString(QStringLiteral("HH:mm:ss"))); });
}

RegistrationScreen::~RegistrationScreen() = default;

bool RegistrationScreen::init()
{
    const auto& ms = session::msys();
    day_ = std::make_unique<TerminalDay>(
        session::app().data(),
        TerminalSettings {static_cast<int>(ms[session::ms.ms_maxpj].toInt()), ms[session::ms.ms_werk]});
    // open() may write an attendance, so a valid badge changes the day before a button is pressed.
    // The clock starts only after it has succeeded.
    if (!day_->open(parameter(0).text()))
        return false;
    time_->setText(clock::now().time().toString(QStringLiteral("HH:mm:ss")));
    clock_->start();
    showDay();
    return true;
}

void RegistrationScreen::showDay()
{
    name_->setText(day_->name());
    for (int i = 0; i < 30; ++i) {
        // The first six entries are the stops, the rest the starts: i = 9, which is button 10,
        // shows starts()[3]. The 30 is stopButtons + startButtons and also the size of buttons_,
        // so these change together.
        const ProjectButton& b = i < TerminalDay::stopButtons
            ? day_->stops()[static_cast<size_t>(i)]
            : day_->starts()[static_cast<size_t>(i - TerminalDay::stopButtons)];
        QPushButton* button = buttons_[static_cast<size_t>(i)];
        button->setText(b.caption);
        // press() reads the project back from this property, so a press acts on the project the
        // button shows, even if its place in the day has changed since.
        button->setProperty("project", b.project);
        button->setEnabled(!b.project.isEmpty());
    }
}

void RegistrationScreen::press(int k)
{
    if (k == 99) {
        day_->endOfDay();
        requestClose();
        return;
    }
    if (k < 1 || k > 30)
        return;
    const QString project = buttons_[static_cast<size_t>(k - 1)]->property("project").toString();
    // A button without a project is disabled, but press() can also be called directly, so the
    // empty project is caught here too.
    if (project.isEmpty())
        return;
    if (k < 7)
        day_->stop(project);
    else
        start(project);
    // The day has been read again by now, also where start() refused or was cancelled, so the
    // buttons show the stored state.
    showDay();
}

// A project without modules is started with an empty code, one with a single module takes that
// without asking, and two or more open the chooser. The ways out without a registration call
// open() with the same badge to read the day again.
void RegistrationScreen::start(const QString& project)
{
    if (!day_->canStart()) {
        QApplication::beep();
        ui::notice(day_->tooManyMessage(), 2000);
        day_->open(day_->badge());
        return;
    }
    const std::vector<Module> modules = modulesOf(session::app().data(), project);
    QString module;
    if (modules.size() == 1) {
        module = modules.front().code;
    } else if (modules.size() > 1) {
        module = text::trim(ui::FormRegistry::instance().openModal(QStringLiteral("pjregmd"), {Value(project)}).text());
        // An empty result counts as cancelled, like "EXIT": otherwise a project with several
        // modules would get a registration without one.
        if (module.isEmpty() || module == QLatin1String("EXIT")) {
            day_->open(day_->badge());
            return;
        }
    }
    day_->start(project, module);
}

// --- the module chooser ---

ModuleChooser::ModuleChooser() : FormWindow(QStringLiteral("pjregmd"))
{
    setCaption(QStringLiteral("Modules project"));
}

bool ModuleChooser::init()
{
    // The buttons are built here and not in the constructor, as the project only arrives as a
    // parameter. With fewer than two modules there is nothing to choose.
    const std::vector<Module> modules = modulesOf(session::app().data(), parameter(0).text());
    if (modules.size() < 2)
        return false;
    build(Column {
        Widget([this, modules](QWidget* parent) {
            // The minimum height follows the number of rows: 7 modules give (7 + 3) / 4 = 2 rows
            // and 2 * 48 + 8 = 104 pixels; 17 give 5 rows, capped at 4, so 200.
            auto* scroll = new QScrollArea(parent);
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto* inner = new QWidget(scroll);
            auto* grid = new QGridLayout(inner);
            for (size_t i = 0; i < modules.size(); ++i) {
                auto* b = new QPushButton(modules[i].name, inner);
                b->setObjectName(QStringLiteral("module%1").arg(i + 1));
                b->setMinimumSize(170, 40);
                b->setAutoDefault(false);
                const QString code = modules[i].code;
                QObject::connect(b, &QPushButton::clicked, this, [this, code] { choose(code); });
                grid->addWidget(b, static_cast<int>(i) / 4, static_cast<int>(i) % 4);
            }
            scroll->setWidget(inner);
            // Four rows of buttons show at once; more scroll.
            scroll->setMinimumSize(4 * 180 + 24, std::min<int>(4, static_cast<int>((modules.size() + 3) / 4)) * 48 + 8);
            return scroll;
        }),
        Buttons {{QStringLiteral("Cancel"), [this] { choose(QStringLiteral("EXIT")); }}},
    });
    return true;
}

void ModuleChooser::choose(const QString& code)
{
    result = Value(code);
    // Set before requestClose(): without this mark mayClose() would overwrite the chosen code with
    // "EXIT".
    chosen_ = true;
    requestClose();
}

bool ModuleChooser::mayClose()
{
    // Closing by the window's frame gets here without choose(), and start() must then see a
    // cancel.
    if (!chosen_)
        result = Value(QStringLiteral("EXIT"));
    return true;
}

bool ModuleChooser::handleKey(int key, Qt::KeyboardModifiers mods)
{
    if (key == Qt::Key_Escape) {
        choose(QStringLiteral("EXIT"));
        return true;
    }
    return FormWindow::handleKey(key, mods);
}

} // namespace orv::hours
