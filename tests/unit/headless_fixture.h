// Tests that run the engine with windows, headless: an application, no dialog
// answers, and the engine's object, error mode and state put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "platform/dialogs.h"
#include "test_app.h"

class HeadlessEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    qputenv("KIVARO_ANSWERS", "");
    kiv::ReloadAnswers();
  }
  void TearDown() override {
    kiv::KIVEngine& e = kiv::KIV();
    e.SetObj(nullptr);
    e.ErrorMode = 0;
    e.EngineState = 1;
  }
};
