#pragma once
// Stands between the game and anything that leaves it (the rating prompt's
// store page): a panel over the game that says what it opens and asks a sum
// written in words ("fourteen plus seven"), answered on a keypad of digits and
// OK. A child who cannot read does not pass it by tapping about: the question
// is new each time, a wrong answer closes the gate, and keys drummed faster
// than a grown-up types count as wrong. Where nothing here can open the link
// (no browser, a blocked pop-up), the gate says so instead. "Back" closes it
// and opens nothing. The gate is an object of the current scene and ends with it.
#include <string>
#include <string_view>

#include "platform/parts.h"
#include "platform/script.h"

namespace gloop {

class GrownUpGate : public ScriptOf<GrownUpGate> {
 public:
  static constexpr std::string_view kType = "GrownUpGate";
  // Two key taps closer together than this are fingers drumming, not typing.
  static constexpr double kMashSeconds = 0.15;
  static constexpr size_t kAnswerDigits = 2;
  static void describe(Describe<GrownUpGate>& d);

  // Shows the gate over the current scene with a new question; the link opens
  // once it is answered. A gate already open takes the new link in place of its old one.
  static void open(Engine& e, std::string url);

  void BtnKey(int digit);
  void BtnOk();
  void BtnBack();

  std::string url;
  int first = 0, second = 0;  // the sum asked: first + second
  std::string typed;

 private:
  void wrong(const std::string& why);
  void close();
  double lastKeyAt_ = -1;
  // Its parts, made with it.
  GameObject* ask_ = nullptr;  // the question, the typed digits and the keys
  GameObject *panel_ = nullptr, *note_ = nullptr;
  Sprite* typed_[kAnswerDigits] = {};
};

}  // namespace gloop
