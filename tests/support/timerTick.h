// Delivers the tick of one of an object's timers now, without waiting for
// the timer: the object sees the same QTimerEvent the event loop would send.
#pragma once

#include <QCoreApplication>
#include <QTimerEvent>
#include <gtest/gtest.h>

inline void tick(QObject* o, int timerId)
{
    ASSERT_NE(timerId, 0) << "no such timer is running";
    QTimerEvent e(timerId);
    QCoreApplication::sendEvent(o, &e);
}
