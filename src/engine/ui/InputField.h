#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Event.h"
#include "engine/ui/UiComponent.h"

namespace engine {

// Standard takes any printable text on one line; Password too but shows one asterisk a character;
// Integer takes digits, with a minus sign only in front.
enum class ContentType { Standard, Password, Integer };

// A one-line text field. Characters are counted as code points of its UTF-8 text.
class InputField : public UiComponent {
 public:
  // Most characters the field holds; 0 for no limit.
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  core::Event<const std::string&> onValueChanged;
  core::Event<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Replaces the text by what typing it would give: refused characters dropped, cut at the limit.
  // Raises onValueChanged when the text changes, unless told not to.
  void SetText(std::string_view text, bool notify = true);
  // Typed characters, appended as far as the field takes them.
  void Append(std::string_view typed);
  // Removes the last character.
  void Backspace();
  // Editing ended (focus left, return pressed): raises onEndEdit with the text.
  void EndEdit() { onEndEdit.Invoke(text_); }
  // What the field shows: the text, or asterisks for a password.
  std::string DisplayText() const;

  std::unique_ptr<UiComponent> Clone() const override;

 private:
  // text_ followed by as much of typed as the field accepts.
  std::string Accept(std::string base, std::string_view typed) const;
  void Change(std::string text, bool notify);

  std::string text_;
};

}  // namespace engine
