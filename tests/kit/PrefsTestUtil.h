#pragma once
#include "ScratchDir.h"

#include <ash/log/Log.h>

namespace ash::test {

// A fresh folder per test, removed afterwards; log echo off so expected errors stay quiet.
class PrefsFolder : public ScratchFolderTest {
protected:
    PrefsFolder() : ScratchFolderTest("ashprefs") {}
    void SetUp() override {
        log::setEcho(false);
        ScratchFolderTest::SetUp();
    }
    void TearDown() override {
        ScratchFolderTest::TearDown();
        log::setEcho(true);
    }
};

}  // namespace ash::test
