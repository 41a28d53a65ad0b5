#include "Events.h"

#include "Application.h"

void TNotifyEvent::operator()(QObject* sender) const
{
    if (!Assigned())
        return;
    QObject* target = m_target;
    const int index = m_index;
    Application->HandleEvent([target, index, sender] {
        QObject* s = sender;
        void* args[] = {nullptr, &s};
        // The window's own generated dispatcher: nothing of the toolkit lies
        // between here and the handler, so an error unwinds through our code only.
        target->qt_metacall(QMetaObject::InvokeMetaMethod, index, args);
    });
}
