// The main menu bar of a window and its items.
#pragma once

#include <QAction>
#include <QMenuBar>

class TNotifyEvent;

// A menu item: its caption ("&" marks the access key), its OnClick handler and
// its drop-down when it has items; a caption of exactly "-" is a separator line.
using TMenuItem = QAction;

class TMainMenu : public QMenuBar {
    Q_OBJECT
public:
    explicit TMainMenu(QWidget* parent = nullptr);

    // Turns the items whose caption is "-" into separator lines.
    void MakeSeparators();

    // Runs `event` when `item` is chosen, after the menu has closed.
    static void BindItem(TMenuItem* item, const TNotifyEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
