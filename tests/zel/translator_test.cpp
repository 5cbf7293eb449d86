/*
 * Compiles one example formula with the tables in ZEL_TABLE_DIR and compares the translated text.
 */
#include "zel/translator.h"

#include <gtest/gtest.h>

namespace {

TEST(Translator, CompilesTheExampleFormula) {
  zel::Translator translator(ZEL_TABLE_DIR);
  EXPECT_EQ(translator.Compile("Cos(t)+Sin(2*t)"), "#C(T)+S(2*T)#");
}

}  // namespace
