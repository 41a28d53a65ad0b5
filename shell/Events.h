// What a control needs of the window it sits in: a reference to the window's
// event handler that runs on its event, and the program's set focus.
#pragma once

#include <QPointer>

class QObject;

// A handler named in a window description, bound to a method of the window:
// `void Handler(QObject* Sender)`.
class TNotifyEvent {
public:
    TNotifyEvent() = default;
    TNotifyEvent(QObject* target, int methodIndex) : m_target(target), m_index(methodIndex) {}
    bool Assigned() const { return m_target && m_index >= 0; }
    // Runs the handler as the handling of one event: an error escaping it is
    // shown in the error box and the program carries on.
    void operator()(QObject* sender) const;

private:
    QPointer<QObject> m_target;
    int m_index = -1;
};

// A control that the program's set focus enters as a user's Tab does (a field
// highlights its whole text); any other control simply takes the focus.
class TFocusable {
public:
    virtual ~TFocusable() = default;
    virtual void SetFocus() = 0;
};
