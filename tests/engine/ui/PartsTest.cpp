/*
 * Checks input fields, sliders and coloured text apart from the pointer rules. The fixture's
 * driver acts on a widget by its path, while one test feeds touches and keys through Input and
 * steps the world to have them handled. Change and end events are gathered in local lists, so
 * their order and number can be compared as well as the final value. RichText is parsed directly
 * and needs no world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"

using engine::Color;
using engine::ContentType;
using engine::InputField;
using engine::RichText;
using engine::Slider;

namespace {

class PartsTest : public uitest::UiFixture {
 protected:
  // Members of the base class are built first, so world is ready when Screen uses it.
  engine::GameObject& window = Screen("Window");
};

// text is what the field keeps, shown what it displays; they differ just for passwords.
struct FieldCase {
  ContentType type;
  int limit;
  std::string typed;
  std::string text;
  std::string shown;
};

TEST_F(PartsTest, InputFieldKeepsWhatItsTypeAndLimitAllow) {
  // A limit of 0 means no limit. Limits and password stars count characters, not bytes: the two
  // bytes \xC3\xA9 are one, so the first password has seven bytes and six stars. An integer field
  // drops the letter and the second minus of "-12a-3" and keeps the rest, and dropped characters
  // do not end the input.
  const std::vector<FieldCase> cases = {
      {ContentType::Standard, 0, "Rooster 1", "Rooster 1", "Rooster 1"},
      {ContentType::Standard, 5, "Hello World", "Hello", "Hello"},
      {ContentType::Standard, 0, "two\nlines\t", "twolines", "twolines"},
      {ContentType::Standard, 3, "h\xC3\xA9llo", "h\xC3\xA9l", "h\xC3\xA9l"},  // é is one character
      {ContentType::Password, 0, "s3cr\xC3\xA9t", "s3cr\xC3\xA9t", "******"},
      {ContentType::Password, 4, "secret", "secr", "****"},
      {ContentType::Integer, 0, "-12a-3", "-123", "-123"},
      {ContentType::Integer, 3, "12345", "123", "123"},
  };
  for (const FieldCase& c : cases) {
    auto& field = BoxAt("Field", &window, {0, 0}, {200, 30}).AddComponent<InputField>();
    field.contentType = c.type;
    field.characterLimit = c.limit;
    EXPECT_TRUE(driver.Type("Window/Field", c.typed)) << c.typed;
    EXPECT_EQ(field.text(), c.text) << c.typed;
    EXPECT_EQ(field.DisplayText(), c.shown) << c.typed;
    // The driver reads the kept text, so a password comes back in clear and not as stars.
    EXPECT_EQ(driver.TextOf("Window/Field"), c.text) << c.typed;
    // Each case reuses the same path, so the old field has to go before the next is built.
    world.Destroy(field.gameObject());
  }
}

TEST_F(PartsTest, TypingRaisesValueChangedThenEndEdit) {
  auto& field = BoxAt("Name", &window, {0, 0}, {200, 30}).AddComponent<InputField>();
  std::vector<std::string> events;
  field.onValueChanged.Add([&](const std::string& t) { events.push_back("changed " + t); });
  field.onEndEdit.Add([&](const std::string& t) { events.push_back("end " + t); });
  EXPECT_TRUE(driver.Type("Window/Name", "Bob"));
  // A whole string typed by the driver raises one change, not one for each letter.
  EXPECT_EQ(events, (std::vector<std::string>{"changed Bob", "end Bob"}));

  field.gameObject().SetActive(false);
  EXPECT_FALSE(driver.Type("Window/Name", "Eve"));
  EXPECT_EQ(field.text(), "Bob");
}

TEST_F(PartsTest, KeyboardTypesIntoTheFieldTappedOn) {
  auto& field = BoxAt("Chat", &window, {0, 0}, {200, 30}).AddComponent<InputField>();
  std::string ended;
  field.onEndEdit.Add([&](const std::string& t) { ended = t; });
  engine::Input& input = world.Get<engine::Input>();
  input.BeginTouch(0, {10, 10});
  world.Step(uitest::FRAME);
  // Focus is taken on the press already; the touch has not ended yet.
  EXPECT_EQ(ui.focusedField(), &field);
  input.EndTouch(0, {10, 10});
  input.TypeText("hey!");
  // The text and the key fall in the same frame, and Backspace must act after the text: "hey!"
  // loses its last character.
  input.PressKey("Backspace");
  world.Step(uitest::FRAME);
  EXPECT_EQ(field.text(), "hey");
  input.ReleaseKey("Backspace");
  input.PressKey("Return");
  world.Step(uitest::FRAME);
  EXPECT_EQ(ended, "hey");
  // Return both reports the end of the edit and gives up the focus.
  EXPECT_EQ(ui.focusedField(), nullptr);
}

struct SliderCase {
  float min;
  float max;
  bool whole;
  float set;
  float expected;
};

TEST_F(PartsTest, SliderClampsAndRounds) {
  // Values are clamped to the range, and whole sliders round to the nearest: 3.6 becomes 4 and 3.4
  // becomes 3. The last case has its ends reversed, and 20 still stops at 10.
  const std::vector<SliderCase> cases = {
      {0, 10, false, 12, 10}, {0, 10, false, -3, 0},    {0, 1, false, 0.25f, 0.25f}, {0, 10, true, 3.6f, 4},
      {0, 10, true, 3.4f, 3}, {0, 10, true, 11.2f, 10}, {1, 5, true, -7, 1},         {10, 0, false, 20, 10},
  };
  for (const SliderCase& c : cases) {
    auto& slider = BoxAt("Slider", &window, {0, 0}, {100, 20}).AddComponent<Slider>();
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.wholeNumbers = c.whole;
    EXPECT_TRUE(driver.SetSlider("Window/Slider", c.set));
    EXPECT_FLOAT_EQ(slider.value(), c.expected) << c.set;
    world.Destroy(slider.gameObject());
  }
}

TEST_F(PartsTest, SliderNotifiesOnlyRealChanges) {
  auto& slider = BoxAt("Slider", &window, {0, 0}, {100, 20}).AddComponent<Slider>();
  slider.maxValue = 5;
  slider.wholeNumbers = true;
  std::vector<float> seen;
  slider.onValueChanged.Add([&](float v) { seen.push_back(v); });
  slider.SetValue(2.2f);
  slider.SetValue(1.9f);  // rounds to the same 2
  slider.SetValue(9);
  slider.SetValue(3, false);
  // 2.2 rounds to 2 and notifies, 9 is clamped to 5 and notifies, and the 3 is set silently
  // because of its second argument.
  EXPECT_EQ(seen, (std::vector<float>{2, 5}));
  EXPECT_FLOAT_EQ(slider.value(), 3);
  slider.maxValue = 2;  // a narrower range holds the value inside it
  // No SetValue call is needed after the range changes.
  EXPECT_FLOAT_EQ(slider.value(), 2);
}

TEST(RichTextTest, ColourTagsSplitTheTextIntoRuns) {
  const Color base = Color::White();
  const auto runs = RichText::Parse(
      "<color=#FF0000>Red</color> kills <color=#00FF0080>G<color=#0000FF>b</color></color>!", base);
  // The inner tag closes right before the outer one. No text lies between them, so no empty run is
  // made and the count is five, not six.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "Red");
  EXPECT_EQ(runs[0].color, Color(1, 0, 0));
  EXPECT_EQ(runs[1].text, " kills ");
  EXPECT_EQ(runs[1].color, base);
  EXPECT_EQ(runs[2].text, "G");
  // The optional last pair of digits is the alpha: 80 in hexadecimal is 128, out of 255.
  EXPECT_EQ(runs[2].color, Color(0, 1, 0, 128 / 255.0f));
  EXPECT_EQ(runs[3].color, Color(0, 0, 1));
  EXPECT_EQ(runs[4].text, "!");
  // Text that is not a valid tag stays as written: other tags, a colour by name, a closing tag
  // without an opening one, and too few digits.
  EXPECT_EQ(RichText::Plain("a <b> <color=red>c</color> </color> <color=#12>"),
            "a <b> <color=red>c</color> </color> <color=#12>");
  EXPECT_EQ(RichText::Plain("<color=#112233>x</color>y"), "xy");
}

}  // namespace
