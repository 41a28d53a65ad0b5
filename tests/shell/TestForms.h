// Small windows built in code for the tests of the window machinery: a panel of
// fields and a row of buttons, with the same settings a window description gives.
#pragma once

#include "Application.h"
#include "Controls.h"
#include "Forms.h"

#include <QLineEdit>

// Builds a small form in code and records what happens to it. LoadDescription copies the setting
// fields into dynamic properties, then creates the controls through Field and Button. Handlers are
// given as slot names in string properties, not connected here. When they run, the slots leave
// their traces in Activations and Clicks, which a test can read afterwards.
class TTestForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;

    TPanel* Panel1 = nullptr;
    QLineEdit* edA = nullptr;
    QLineEdit* edB = nullptr;
    QLineEdit* edC = nullptr;
    QLineEdit* edOff = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TBitBtn* btOne = nullptr;
    TBitBtn* btTwo = nullptr;
    TBitBtn* btThree = nullptr;

    // What the description says; tests change them before creation.
    QString Title = QStringLiteral("Janela de Teste");
    QString Position = QStringLiteral("poDesigned");
    QString Border = QStringLiteral("bsSingle");
    QString Icons = QStringLiteral("biSystemMenu,biMinimize");
    // Button reads this while the buttons are being made, so a later change does not reach their
    // OnClick property.
    QString ClickHandler = QStringLiteral("ButtonClick");
    QPoint Designed{40, 30};
    QSize Client{300, 200};

    int Activations = 0;
    QStringList Clicks;
    QString FailWith;
    std::function<void()> OnButton;

public slots:
    void FormActivate(QObject*) { ++Activations; }
    void ButtonClick(QObject* Sender)
    {
        // Logged before the throw below, so a failing click still appears in Clicks.
        Clicks << Sender->objectName();
        if (!FailWith.isEmpty())
            throw Exception(FailWith);
        // Reached only when FailWith is empty; the check matters because calling an empty
        // std::function throws.
        if (OnButton)
            OnButton();
    }

protected:
    void LoadDescription() override
    {
        setObjectName(QStringLiteral("frmTeste"));
        setWindowTitle(Title);
        setProperty("Left", Designed.x());
        setProperty("Top", Designed.y());
        setProperty("Position", Position);
        setProperty("BorderStyle", Border);
        setProperty("BorderIcons", Icons);
        // The same Client numbers serve both cases: with bsSingle, 300 x 200 is the client area,
        // otherwise it is given as Width and Height.
        if (Border == QLatin1String("bsSingle")) {
            setProperty("ClientWidth", Client.width());
            setProperty("ClientHeight", Client.height());
        } else {
            setProperty("Width", Client.width());
            setProperty("Height", Client.height());
        }
        setProperty("OnActivate", QStringLiteral("FormActivate"));

        // Must come before the Field calls, which use Panel1 as parent; a null parent would make
        // each edit a separate window.
        Panel1 = new TPanel(this);
        Panel1->setObjectName(QStringLiteral("Panel1"));
        Panel1->setGeometry(8, 8, 280, 120);
        Panel1->setProperty("TabOrder", 0);
        // Created in another order than their tab order.
        edB = Field(QStringLiteral("edB"), 1, 40);
        edA = Field(QStringLiteral("edA"), 0, 8);
        edOff = Field(QStringLiteral("edOff"), 2, 72);
        // ClickFocus excludes Qt::TabFocus, so edOff holds position 2 between edB and edC but Tab
        // does not stop there.
        edOff->setFocusPolicy(Qt::ClickFocus);
        edC = Field(QStringLiteral("edC"), 3, 96);

        SpeedButton1 = new TSpeedButton(this);
        SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
        SpeedButton1->setGeometry(8, 140, 25, 25);

        // These positions count among the form's own children, following Panel1 at 0, while the
        // edits number from 0 again inside the panel.
        btOne = Button(QStringLiteral("btOne"), QStringLiteral("&Localizar"), 1, 40);
        btTwo = Button(QStringLiteral("btTwo"), QStringLiteral("&Limpar"), 2, 120);
        btThree = Button(QStringLiteral("btThree"), QStringLiteral("&Fechar"), 3, 200);
    }

private:
    QLineEdit* Field(const QString& name, int tabOrder, int top)
    {
        auto* e = new QLineEdit(Panel1);
        e->setObjectName(name);
        e->setGeometry(100, top, 120, 21);
        e->setProperty("TabOrder", tabOrder);
        return e;
    }
    TBitBtn* Button(const QString& name, const QString& caption, int tabOrder, int left)
    {
        auto* b = new TBitBtn(this);
        b->setObjectName(name);
        b->setGeometry(left, 140, 75, 25);
        b->setProperty("TabOrder", tabOrder);
        b->SetCaption(caption);
        b->setProperty("OnClick", ClickHandler);
        return b;
    }
};
