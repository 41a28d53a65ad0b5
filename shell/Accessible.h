// What a screen reader learns of the program's windows and glyph buttons.
//
// A window is a frame when it is the main window and a dialog otherwise (every
// other window is shown modally), as the toolkit's main windows and dialogs are.
// A glyph button tells its access key ("Alt+A") on its "Press" action, as the
// toolkit's push buttons do with their shortcut; the program's buttons keep no
// shortcut of their own, since the window presses them by their mnemonics.
#pragma once

#include <QAccessibleWidget>

class TBitBtn;
class TForm;

class TFormAccessible : public QAccessibleWidget {
public:
    explicit TFormAccessible(TForm* form);
    QAccessible::Role role() const override;

    // Installs the factory of both interfaces here; once.
    static void Register();
};

class TBitBtnAccessible : public QAccessibleWidget {
public:
    explicit TBitBtnAccessible(TBitBtn* button);

    // The access key as a key sequence's text ("Alt+A"); empty when none.
    static QString AccessKey(const TBitBtn* button);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    TBitBtn* Button() const;
};
