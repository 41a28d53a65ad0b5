#include "Application.h"

#include "Forms.h"

#include "platform/Platform.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

TApplication* Application = nullptr;

namespace {

// The toolkit's messages while it starts, held back until it has started.
struct HeldMessage {
    QtMsgType type;
    QString text;
};
QList<HeldMessage>* g_startMessages = nullptr;
QtMessageHandler g_previousHandler = nullptr;
QString g_programName;

// When the toolkit cannot start at all (no display to reach), the user gets one
// line that says why instead of its messages, and the start-up fails with code 1.
void StartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtFatalMsg) {
        if (g_startMessages)
            g_startMessages->append({type, text});
        else if (g_previousHandler)
            g_previousHandler(type, context, text);
        return;
    }
    Platform::TellUser(Platform::StartFailureText());
    std::_Exit(1);
}

// The toolkit reads options of its own from a command line; the program reads
// none, so the toolkit is given the program's name alone.
int g_toolkitArgc = 1;
char* g_toolkitArgv[] = {nullptr, nullptr};

int& PrepareStart(int argc, char** argv)
{
    // A request to end the program is honoured from the very start.
    Platform::QuitSignals::Catch();
    static char fallbackName[] = "loja";
    g_toolkitArgv[0] = argc > 0 && argv[0] ? argv[0] : fallbackName;
    g_programName = TApplication::FileNameOf(Platform::ProgramFile(g_toolkitArgv[0]));
    Platform::SetProgramName(g_programName);
    Platform::ChooseToolkitPlatform();
    // The toolkit starts only where the program can: otherwise one line says why.
    for (const auto prepare : {Platform::PrepareProcess, Platform::PrepareEnvironment, Platform::PrepareDisplay}) {
        const QString failure = prepare();
        if (!failure.isEmpty()) {
            Platform::TellUser(failure);
            std::_Exit(1);
        }
    }
    // The program scales its windows to the screen's density itself.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    g_startMessages = new QList<HeldMessage>;
    g_previousHandler = qInstallMessageHandler(StartMessage);
    return g_toolkitArgc;
}

// The toolkit has started: its held messages go out as usual. A platform
// that started without any screen (linuxfb without a frame buffer) cannot
// show a window: that is a failed start too.
void StartDone()
{
    if (!QGuiApplication::primaryScreen())
        StartMessage(QtFatalMsg, QMessageLogContext(), QString());
    QList<HeldMessage>* held = std::exchange(g_startMessages, nullptr);
    qInstallMessageHandler(g_previousHandler);
    for (const HeldMessage& m : *held) {
        if (g_previousHandler)
            g_previousHandler(m.type, QMessageLogContext(), m.text);
        else
            qt_message_output(m.type, QMessageLogContext(), m.text);
    }
    delete held;
}

constexpr int kDesignDensity = 96;
constexpr int kDesignTextHeight = 13;

} // namespace

// The program as the platform code sees it.
class TApplication::PlatformLink : public Platform::Program {
public:
    explicit PlatformLink(TApplication& app) : m_app(app) {}
    QWidget* MainWindow() const override { return m_app.MainForm(); }
    QString Title() const override { return m_app.Title(); }
    QWidget* NewestModal() const override
    {
        return TForm::ModalStack().isEmpty() ? nullptr : TForm::ModalStack().last();
    }
    void QuitRequested() override { m_app.Terminate(); }
    void BlockedWindowChosen() override { TForm::BringBackModal(); }
    void WindowClosedFromOutside(QWidget* window, bool programActive) override
    {
        if (window == m_app.MainForm()) {
            m_app.Terminate();
            return;
        }
        if (auto* form = qobject_cast<TForm*>(window))
            form->ClosedFromOutside(programActive);
    }
    void EndNow() override
    {
        m_app.Terminate();
        m_app.Shutdown();
    }

private:
    TApplication& m_app;
};

TApplication::TApplication(int& argc, char** argv) : QApplication(PrepareStart(argc, argv), g_toolkitArgv)
{
    StartDone();
    Application = this;
    Q_INIT_RESOURCE(resources);

    m_moduleName = FileNameOf(Platform::ProgramFile(argc > 0 ? argv[0] : nullptr));
    m_title = TitleFromFileName(m_moduleName);
    // The title names the program to the desktop (its window class); it is never
    // added to window titles.
    setApplicationName(m_title);
    setQuitOnLastWindowClosed(false);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/loja.bmp")));
    // The toolkit's own texts (a field's context menu, its keys' names) in
    // Brazilian Portuguese, as the desktop's programs show them; English where
    // the translations are not installed.
    if (m_toolkitTexts.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(&m_toolkitTexts);

    // The stand-in for "MS Sans Serif": a bitmap font of that name and metrics,
    // outside the fonts the system offers (shell/platform/Files*.cpp says
    // where); DejaVu Sans stands in when it is not there.
    for (const QString& fontFile : Platform::FontFiles())
        QFontDatabase::addApplicationFont(fontFile);
    ReadScreenDensity();
    // Controls are created in the windows' font, so that none lays out its text
    // twice, and the program's message boxes and menus speak in it too.
    setFont(FormFont(QStringLiteral("MS Sans Serif"), -11));

    installEventFilter(this);
    m_platformLink = std::make_unique<PlatformLink>(*this);
    m_windowSystem = Platform::WindowSystem::Create(*m_platformLink);
    m_quitSignals = Platform::QuitSignals::Watch(*m_platformLink);
    m_displayGuard = Platform::GuardDisplay();
}

TApplication::~TApplication()
{
    Shutdown();
    m_windowSystem.reset();
    m_quitSignals.reset();
    m_displayGuard.reset();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize() {}

QString TApplication::FileNameOf(const QString& path)
{
    return path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

QString TApplication::TitleFromFileName(const QString& fileName)
{
    QString name = FileNameOf(fileName);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

void TApplication::ReadScreenDensity()
{
    const QScreen* screen = primaryScreen();
    const qreal density = screen ? screen->logicalDotsPerInch() : kDesignDensity;
    // Kept within what a person can use (and far from any overflow).
    m_density = density > 0 ? qRound(std::clamp<qreal>(density, Platform::kMinDensity, Platform::kMaxDensity))
                            : kDesignDensity;
    const QFont scaled = FormFont(QStringLiteral("MS Sans Serif"), -11);
    const int textHeight = QFontMetrics(scaled).height();
    if (textHeight > 0 && textHeight != kDesignTextHeight) {
        m_scaleNum = textHeight;
        m_scaleDen = kDesignTextHeight;
    }
}

QFont TApplication::FormFont(const QString& name, int height) const
{
    const int designPixels = height < 0 ? -height : height;
    const int pixels = std::max(1, (designPixels * m_density + kDesignDensity / 2) / kDesignDensity);
    // "MS Sans Serif" is a bitmap font drawn for 8 points at 96 pixels per inch;
    // at any other size a scalable stand-in takes its place.
    QFont font(name);
    font.setPixelSize(pixels);
    const bool exact = QFontInfo(font).family() == name &&
                       (name != QLatin1String("MS Sans Serif") || pixels == designPixels);
    if (!exact) {
        // Of the scalable fonts at hand, DejaVu Sans Condensed comes closest
        // to its widths at the same height.
        font = QFont();
        font.setFamilies({QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
        font.setPixelSize(pixels);
    }
    return font;
}

void TApplication::AddForm(TForm* form)
{
    m_forms << form;
    connect(form, &QObject::destroyed, this, [this, form] {
        m_forms.removeOne(form);
        if (m_mainForm == form)
            m_mainForm = nullptr;
    });
    if (!m_mainForm)
        m_mainForm = form;
    else
        form->setParent(m_mainForm, Qt::Window);
    try {
        form->CreateFromDescription();
    } catch (...) {
        disconnect(form, &QObject::destroyed, this, nullptr);
        m_forms.removeOne(form);
        if (m_mainForm == form)
            m_mainForm = nullptr;
        form->setParent(nullptr);
        throw;
    }
}

void TApplication::StartupFailed(const std::exception& e)
{
    QString kind = QStringLiteral("Exception");
    const void* address = nullptr;
    if (const auto* ex = dynamic_cast<const Exception*>(&e)) {
        kind = QString::fromLatin1(ex->ClassName());
        address = ex->Address();
    }
    const QString message = QString::fromUtf8(e.what());
    ShowErrorBox(nullptr, QStringLiteral("Application Error"),
                 StartupErrorText(kind, m_moduleName, address, message));
    Shutdown();
    std::fflush(stdout);
    std::exit(1);
}

QString TApplication::StartupErrorText(const QString& kind, const QString& module, const void* address,
                                       const QString& message)
{
    const QString where = QStringLiteral("%1").arg(reinterpret_cast<quintptr>(address), int(sizeof(void*) * 2), 16,
                                                   QLatin1Char('0')).toUpper();
    const QString dot = !message.isEmpty() && !message.endsWith(QLatin1Char('.')) ? QStringLiteral(".") : QString();
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4%5").arg(kind, module, where, message, dot);
}

QString TApplication::ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void TApplication::ShowErrorBox(QWidget* parent, const QString& title, const QString& text)
{
    if (m_messageBoxHook) {
        m_messageBoxHook(parent, title, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void TApplication::ShowException(const std::exception& e)
{
    ShowErrorBox(activeWindow(), m_title, ErrorBoxText(QString::fromUtf8(e.what())));
}

void TApplication::HandleEvent(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        ShowException(e);
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // Handlers' errors are caught where the handlers run (TNotifyEvent); this is
    // the fallback for an error raised anywhere else in handling an event.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e);
        return true;
    }
}

bool TApplication::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (!watched->isWidgetType())
            break;
        auto* widget = static_cast<QWidget*>(watched);
        auto* form = qobject_cast<TForm*>(widget->window());
        auto* key = static_cast<QKeyEvent*>(event);
        if (form && key->key() == Qt::Key_F4 && key->modifiers() == Qt::AltModifier &&
            m_windowSystem->ClosesOnAltF4()) {
            // No window manager took Alt+F4: it closes the window here, as its
            // close box would.
            if (!key->isAutoRepeat())
                QMetaObject::invokeMethod(form, [form = QPointer<TForm>(form)] {
                    if (form && form->isVisible())
                        form->close();
                }, Qt::QueuedConnection);
            return true;
        }
        // The window sees each key once, before the focused control does.
        if (!form || (widget != focusWidget() && !(widget == form && !focusWidget())))
            break;
        return form->DialogKey(widget, static_cast<QKeyEvent*>(event));
    }
    case QEvent::Quit:
        // The session is ending: end the program in order, with no close
        // notifications to the windows.
        if (watched == this) {
            Terminate();
            return true;
        }
        break;
    default:
        break;
    }
    return QApplication::eventFilter(watched, event);
}

void TApplication::ShowMainForm()
{
    if (!m_mainForm || m_windowSystem->ShowMainWindow(m_mainForm))
        return;
    switch (m_windowSystem->LaunchShowState()) {
    case Platform::LaunchShow::Maximized:
        m_mainForm->showMaximized();
        break;
    case Platform::LaunchShow::MinimizedWithoutActivating:
        m_mainForm->setAttribute(Qt::WA_ShowWithoutActivating);
        m_mainForm->showMinimized();
        m_mainForm->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    case Platform::LaunchShow::Normal:
        m_mainForm->show();
        m_mainForm->activateWindow();
        break;
    }
}

int TApplication::Run()
{
    if (m_mainForm && !m_terminated) {
        ShowMainForm();
        if (!m_terminated)
            exec();
    }
    Shutdown();
    return 0;
}

void TApplication::Terminate()
{
    m_terminated = true;
    exit(0);
}

void TApplication::Shutdown()
{
    if (m_forms.isEmpty())
        return;
    // No close notifications: every window is hidden, then destroyed in the
    // reverse order of creation, the main window last.
    for (TForm* form : std::as_const(m_forms))
        form->hide();
    while (!m_forms.isEmpty())
        delete m_forms.takeLast();
    m_mainForm = nullptr;
}
