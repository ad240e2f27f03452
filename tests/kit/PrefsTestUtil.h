/*
 * Gives file tests a private temporary folder and whole-file helpers for writing and reading text.
 */
#pragma once
#include <ash/log/Log.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ash::test {

// A fresh folder per test, removed afterwards; log echo off so expected errors stay quiet.
class PrefsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        log::setEcho(false);
        std::string tmpl = (std::filesystem::path(::testing::TempDir()) / "ashprefs-XXXXXX").string();
        // mkdtemp fills in the XXXXXX inside tmpl itself, so dir_ can be taken from it only
        // afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        // With ec passed, a failed removal does not throw out of the teardown.
        std::filesystem::remove_all(dir_, ec);
        log::setEcho(true);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    static void writeText(const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string readText(const std::string& file) {
        // A file that can't be opened reads as "", the same as an empty one.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir_;
};

}  // namespace ash::test
