#include "Menus.h"

#include "Events.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

TMainMenu::TMainMenu(QWidget* parent) : QMenuBar(parent)
{
    setNativeMenuBar(false);
}

void TMainMenu::MakeSeparators()
{
    // A separator is only a line: the caption that marked it is not drawn.
    const auto separate = [](QAction* item) {
        if (item->text() == QLatin1String("-")) {
            item->setSeparator(true);
            item->setText(QString());
        }
    };
    for (QAction* item : actions())
        separate(item);
    for (QMenu* menu : findChildren<QMenu*>())
        for (QAction* item : menu->actions())
            separate(item);
}

void TMainMenu::BindItem(TMenuItem* item, const TNotifyEvent& event)
{
    // The menu has closed by the time an item is triggered; the handler runs at
    // once, and a window it shows modally blocks the menu until it closes.
    QObject::connect(item, &QAction::triggered, item, [item, event] {
        // While a modal window is open the menu's window is disabled as a whole:
        // no command of it can run, however the request arrived.
        const QWidget* modal = QApplication::activeModalWidget();
        const auto* owner = qobject_cast<QWidget*>(item->parent());
        if (modal && (!owner || owner->window() != modal))
            return;
        event(item);
    });
}

void TMainMenu::keyPressEvent(QKeyEvent* event)
{
    // With the bar entered from the keyboard (Alt pressed and released), an
    // item's access key chooses it; the toolkit would only highlight an item
    // that has no drop-down, such as "&Sair".
    const QString text = event->text();
    if (hasFocus() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        text.size() == 1 && text.at(0).isLetterOrNumber()) {
        QAction* only = nullptr;
        int matches = 0;
        for (QAction* item : actions()) {
            const QKeySequence key = QKeySequence::mnemonic(item->text());
            if (!key.isEmpty() && key[0].key() == (Qt::Key(QChar(text.at(0)).toUpper().unicode()))) {
                only = item;
                ++matches;
            }
        }
        if (matches == 1 && !only->menu() && only->isEnabled()) {
            setActiveAction(nullptr);
            if (QWidget* window = this->window())
                window->setFocus(Qt::OtherFocusReason);
            only->trigger();
            return;
        }
    }
    QMenuBar::keyPressEvent(event);
}
