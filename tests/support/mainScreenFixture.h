// The fixture of the main screen tests: the main screen T (screenMain or a
// variant) built and shown as its own window by build(), and deleted
// before the engine goes.
#pragma once

#include "screenFixture.h"

#include <QTest>
#include <memory>

template <class T>
class mainScreenFixture : public screenFixture {
protected:
    void TearDown() override
    {
        s.reset();
        screenFixture::TearDown();
    }

    void build()
    {
        s = std::make_unique<T>();
        s->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(s.get()));
    }

    std::unique_ptr<T> s;
};
