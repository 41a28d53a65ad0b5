#include "Menus.h"

#include "Forms.h"

#include <QMenu>

TMainMenu::TMainMenu(QWidget* parent) : QMenuBar(parent)
{
    setNativeMenuBar(false);
}

void TMainMenu::Prepare()
{
    for (QAction* item : findChildren<QAction*>()) {
        if (item->text() == QLatin1String("-"))
            item->setSeparator(true);
    }
    for (QMenu* menu : findChildren<QMenu*>()) {
        for (QAction* item : menu->actions())
            if (item->text() == QLatin1String("-"))
                item->setSeparator(true);
    }
}

void TMainMenu::BindItem(TMenuItem* item, const TNotifyEvent& event)
{
    QObject::connect(item, &QAction::triggered, item, [item, event] {
        // The handler runs from the message loop once the menu has closed, as
        // the window system delivers a menu command.
        QMetaObject::invokeMethod(item, [item, event] { event(item); }, Qt::QueuedConnection);
    });
}
