/*
 * Checks a setting's text before it is accepted, by running the JSON parser over it without
 * building a tree. DepthLimit receives the events and records why a parse stopped, which
 * checkSettingValue turns into a message. checkSetting runs that general check first and compares
 * a language with the known ones only after it has passed.
 */
#include "app/formats/setting_value.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/language/page_languages.hpp"

namespace velmo {
namespace {

using nlohmann::json;

// Accepts every value and stops the parse once it nests too deep.
class DepthLimit : public nlohmann::json_sax<json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(); }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    malformed = true;
    return false;
  }

  bool tooDeep = false;
  bool malformed = false;

 private:
  bool enter() {
    // The level is counted before the comparison: 64 nested arrays pass, and opening the 65th
    // returns false, which stops the parser at once.
    tooDeep = ++depth > maxSettingDepth;
    return !tooDeep;
  }
  bool leave() {
    --depth;
    return true;
  }

  int depth = 0;
};

std::expected<void, std::string> checkLanguage(std::string_view value) {
  // With exceptions off, a malformed text gives a discarded value. get_ptr returns null for that
  // as for any non-string, so both end in the error below.
  const json parsed = json::parse(value, nullptr, false);
  if (const auto* tag = parsed.get_ptr<const json::string_t*>()) {
    // The comparison is exact: "pt-BR" is accepted, "pt" and "pt-br" are not.
    if (*tag == followSystemLanguage || std::ranges::find(pageLanguages, *tag) != pageLanguages.end()) {
      return {};
    }
  }
  std::string known;
  for (std::string_view each : pageLanguages) {
    known += std::string(known.empty() ? "\"" : ", \"") + std::string(each) + '"';
  }
  return std::unexpected("is neither \"system\" nor one of the languages " + known);
}

}  // namespace

std::expected<void, std::string> checkSettingValue(std::string_view value) {
  if (value.starts_with("\xEF\xBB\xBF")) return std::unexpected("starts with a byte-order mark");
  DepthLimit limit;
  // The last two arguments make the parser refuse text after the value and treat comments as
  // errors.
  const bool parsed = json::sax_parse(value, &limit, json::input_format_t::json, true, false);
  // Asked first, because stopping at the depth limit also makes sax_parse return false and would
  // otherwise be reported as broken JSON.
  if (limit.tooDeep) return std::unexpected("is nested deeper than " + std::to_string(maxSettingDepth) + " levels");
  if (!parsed || limit.malformed) return std::unexpected("is not a JSON text");
  return {};
}

std::expected<void, std::string> checkSetting(std::string_view key, std::string_view value) {
  auto checked = checkSettingValue(value);
  if (checked && key == languageKey) return checkLanguage(value);
  return checked;
}

}  // namespace velmo
