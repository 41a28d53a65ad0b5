#include "Application.h"

#include "Forms.h"

#include "platform/Platform.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

TApplication* Application = nullptr;

namespace {

// Tells the toolkit to leave the screen's density to the program, which scales
// its windows itself.
int& PrepareEnvironment(int& argc)
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    return argc;
}

constexpr int kDesignDensity = 96;
constexpr int kDesignTextHeight = 13;

} // namespace

// The program as the platform code sees it.
class TApplication::PlatformLink : public Platform::Program {
public:
    explicit PlatformLink(TApplication& app) : m_app(app) {}
    QWidget* MainWindow() const override { return m_app.MainForm(); }
    QWidget* NewestModal() const override
    {
        return TForm::ModalStack().isEmpty() ? nullptr : TForm::ModalStack().last();
    }
    void QuitRequested() override { m_app.Terminate(); }
    void BlockedWindowChosen() override { TForm::BringBackModal(); }

private:
    TApplication& m_app;
};

TApplication::TApplication(int& argc, char** argv) : QApplication(PrepareEnvironment(argc), argv)
{
    Application = this;
    Q_INIT_RESOURCE(resources);

    const QString file = argc > 0 && argv[0] ? QString::fromLocal8Bit(argv[0]) : applicationFilePath();
    m_moduleName = FileNameOf(file);
    m_title = TitleFromFileName(m_moduleName);
    // The title names the program to the desktop (its window class); it is never
    // added to window titles.
    setApplicationName(m_title);
    setQuitOnLastWindowClosed(false);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/loja.bmp")));

    const QString fontFile = QStringLiteral(LOJA_FONT_FILE);
    if (!fontFile.isEmpty() && QFileInfo::exists(fontFile))
        QFontDatabase::addApplicationFont(fontFile);
    ReadScreenDensity();
    // Controls are created in the windows' font, so that none lays out its text
    // twice, and the program's message boxes and menus speak in it too.
    setFont(FormFont(QStringLiteral("MS Sans Serif"), -11));

    installEventFilter(this);
    m_platformLink = std::make_unique<PlatformLink>(*this);
    m_windowSystem = Platform::WindowSystem::Create(*m_platformLink);
    m_quitSignals = Platform::QuitSignals::Watch(*m_platformLink);
}

TApplication::~TApplication()
{
    Shutdown();
    m_windowSystem.reset();
    m_quitSignals.reset();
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
    m_density = screen ? qRound(screen->logicalDotsPerInch()) : kDesignDensity;
    if (m_density <= 0)
        m_density = kDesignDensity;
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
    if (!m_mainForm)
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
