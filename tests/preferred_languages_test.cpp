#include "app/language/preferred_languages.hpp"

#include <gtest/gtest.h>

namespace velmo {
namespace {

using Tags = std::vector<std::string>;

TEST(PreferredLanguages, TheEnvironmentsLocaleNamesBecomeTagsInTheOrderGettextReadsThem) {
  const struct {
    LanguageEnvironment environment;
    Tags tags;
  } cases[] = {
      {{.lang = "de_DE.UTF-8"}, {"de-DE"}},
      {{.lang = "pt_BR"}, {"pt-BR"}},
      {{.lang = "ja_JP.UTF-8@x"}, {"ja-JP"}},
      {{.lang = "sr_RS@latin"}, {"sr-RS"}},
      {{.lang = "fr"}, {"fr"}},
      {{.lang = "es_419.UTF-8"}, {"es-419"}},
      {{.lang = "EN_us"}, {"en-US"}},
      // C and POSIX, with or without a codeset, name no language.
      {{.lang = "C"}, {}},
      {{.lang = "C.UTF-8"}, {}},
      {{.lang = "POSIX"}, {}},
      {{}, {}},
      // The first set of LC_ALL, LC_MESSAGES and LANG decides, even when it is C.
      {{.lcAll = "it_IT.UTF-8", .lcMessages = "fr_FR.UTF-8", .lang = "de_DE.UTF-8"}, {"it-IT"}},
      {{.lcMessages = "fr_FR.UTF-8", .lang = "de_DE.UTF-8"}, {"fr-FR"}},
      {{.lcAll = "C", .lang = "de_DE.UTF-8"}, {}},
      // LANGUAGE's list comes first, repeats once.
      {{.language = "pt_BR:pt:en", .lang = "pt_BR.UTF-8"}, {"pt-BR", "pt", "en"}},
      {{.language = "de", .lcAll = "ja_JP.UTF-8"}, {"de", "ja-JP"}},
      {{.language = ":de::", .lang = "C"}, {"de"}},
      // Malformed names are skipped, never passed on.
      {{.language = "d:deutsch:de_DEU:de_D1:1e:../../x:de_:de", .lang = "x_YZ"}, {"de"}},
  };
  for (const auto& c : cases) {
    const LanguageEnvironment& e = c.environment;
    EXPECT_EQ(preferredLanguageTags(e), c.tags) << "LANGUAGE=" << e.language << " LC_ALL=" << e.lcAll
                                                << " LC_MESSAGES=" << e.lcMessages << " LANG=" << e.lang;
  }
}

TEST(PreferredLanguages, ThePageIsShownOnlyTheLanguagesItSpeaks) {
  const struct {
    Tags tags;
    Tags shown;
  } cases[] = {
      {{"eo", "de-AT", "en"}, {"de-AT", "en"}},
      {{"pt-PT", "pt-BR", "ja-JP"}, {"pt-PT", "pt-BR", "ja-JP"}},
      {{"zh-TW", "ko"}, {}},
      {{"fr-CA", "es-419", "it"}, {"fr-CA", "es-419", "it"}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(languagesThePageSpeaks(c.tags), c.shown) << ::testing::PrintToString(c.tags);
}

}  // namespace
}  // namespace velmo
