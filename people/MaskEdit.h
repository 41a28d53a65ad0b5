// The entry field of the person windows, with an optional input mask.
#pragma once

#include <QLineEdit>

class TMaskEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE SetEditMask)
    Q_PROPERTY(int MaxLength READ MaxLength WRITE SetMaxLength)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(QString DragMode READ DragMode WRITE SetDragMode)
public:
    explicit TMaskEdit(QWidget* parent = nullptr);

    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString& mask);
    int MaxLength() const { return m_maxLength; }
    void SetMaxLength(int length);
    QString Text() const;
    void SetText(const QString& text);
    bool TabStop() const { return m_tabStop; }
    void SetTabStop(bool on);
    QString DragMode() const { return m_dragAutomatic ? QStringLiteral("dmAutomatic") : QStringLiteral("dmManual"); }
    void SetDragMode(const QString& mode);

    // The program's set focus: moves the keyboard focus here and highlights the
    // whole text.
    Q_INVOKABLE void SetFocus();

private:
    void ApplyFocusPolicy();

    QString m_editMask;
    int m_maxLength = 0;
    bool m_tabStop = true;
    bool m_dragAutomatic = false;
};
