// The fixture of the network screens: one screen T (as oneScreenFixture
// gives it) in a network namespace whose eth0 is 10.9.0.5/24, broadcast
// 10.9.0.255, default gateway 10.9.0.1.
#pragma once

#include "netNs.h"
#include "oneScreenFixture.h"

template <class T>
class netScreenFixture : public oneScreenFixture<T> {
protected:
    void SetUp() override
    {
        oneScreenFixture<T>::SetUp();
        if (testing::Test::HasFatalFailure() || testing::Test::IsSkipped())
            return;
        ASSERT_TRUE(netNs::addEth0("10.9.0.5/24", "10.9.0.255", "10.9.0.1"));
    }
};
