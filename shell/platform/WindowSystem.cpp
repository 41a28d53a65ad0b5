// What any window system gets: the toolkit-level ways of keeping a window's
// fixed size and centred place.
#include "Platform.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace Platform {
namespace {

// Undoes any size of a fixed-size window other than its own while it is not
// maximised, and keeps its place: a window manager may let a window that can be
// maximised be resized by its frame too, and moves its origin with the drag.
// Each step of such a drag is undone as it comes.
class FixedSizeKeeper : public QObject {
public:
    explicit FixedSizeKeeper(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        QWidget* w = m_window;
        if (event->type() == QEvent::Move && Normal() && w->size() == w->minimumSize()) {
            m_place = w->geometry().topLeft();
        } else if (event->type() == QEvent::Resize && Normal() && w->size() != w->minimumSize()) {
            QMetaObject::invokeMethod(this, [this] { Restore(); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange) {
            m_place.reset();
        }
        return false;
    }

private:
    bool Normal() const
    {
        return m_window->isVisible() &&
               !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    }

    void Restore()
    {
        QWidget* w = m_window;
        if (!Normal() || w->size() == w->minimumSize())
            return;
        if (m_place)
            w->setGeometry(QRect(*m_place, w->minimumSize()));
        else
            w->resize(w->minimumSize());
    }

    QWidget* m_window;
    std::optional<QPoint> m_place;
};

// Corrects a centred window's place once the window system has framed it.
class CentreCorrector : public QObject {
public:
    CentreCorrector(QWidget* window, QPoint place) : QObject(window), m_window(window), m_place(place)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            deleteLater();
            return false;
        }
        if (event->type() != QEvent::Move || !m_window->isVisible())
            return false;
        const QRect frame = m_window->frameGeometry();
        if (frame.size() == m_window->size())
            return false;
        m_window->removeEventFilter(this);
        deleteLater();
        // Only a window still where it was put is corrected, never one the user moved.
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen || frame.topLeft() != m_place)
            return false;
        const QRect s = screen->geometry();
        const QPoint place(std::max(0, (s.width() - frame.width()) / 2),
                           std::max(0, (s.height() - frame.height()) / 2));
        if (place != m_place)
            m_window->move(place);
        return false;
    }

private:
    QWidget* m_window;
    QPoint m_place;
};

} // namespace

QString ToolkitStartFailureText()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    return platform.isEmpty() ? QStringLiteral("não foi possível iniciar a interface gráfica")
                              : QStringLiteral("não foi possível iniciar a plataforma gráfica \"%1\"").arg(platform);
}

bool WindowSystem::IsActive(const QWidget* window) const
{
    return window->isActiveWindow();
}

void WindowSystem::KeepFixedSize(QWidget* window)
{
    new FixedSizeKeeper(window);
}

void WindowSystem::PlacedCentred(QWidget* window, QPoint place)
{
    new CentreCorrector(window, place);
}

} // namespace Platform
