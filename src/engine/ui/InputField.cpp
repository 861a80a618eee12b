/*
 * Keeps one line of text and decides which typed characters enter it. SetText and Append run their
 * input through Accept, which builds the new text; Change then stores it and raises the event only
 * if it differs. Backspace goes to Change directly. Limits and asterisks count UTF-8 sequences,
 * not bytes.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

namespace engine {

namespace {

// Bytes of the UTF-8 sequence starting with this byte (a stray byte counts as one character).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  // 0xE2 gives 3; bytes from 0xF8 up give 1.
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

size_t CountCharacters(std::string_view text) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); i += SequenceLength(static_cast<unsigned char>(text[i]))) ++count;
  return count;
}

}  // namespace

std::string InputField::Accept(std::string base, std::string_view typed) const {
  size_t count = CountCharacters(base);
  for (size_t i = 0; i < typed.size();) {
    // A sequence cut off at the end of typed is taken with the bytes it has.
    const size_t length = std::min(SequenceLength(static_cast<unsigned char>(typed[i])), typed.size() - i);
    const std::string_view character = typed.substr(i, length);
    i += length;
    // With a limit of 3, "ab" followed by "cd" gives "abc".
    if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
    const unsigned char c = static_cast<unsigned char>(character[0]);
    bool accepted = c >= 0x20 && c != 0x7F;  // no control characters, no line breaks
    // base grows in this loop, so only the very first character can be a minus: "-5-" gives "-5".
    if (contentType == ContentType::Integer) accepted = (c >= '0' && c <= '9') || (c == '-' && base.empty());
    if (!accepted) continue;
    base += character;
    ++count;
  }
  return base;
}

void InputField::Change(std::string text, bool notify) {
  if (text == text_) return;
  text_ = std::move(text);
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view text, bool notify) {
  Change(Accept("", text), notify);
}

void InputField::Append(std::string_view typed) {
  Change(Accept(text_, typed), true);
}

void InputField::Backspace() {
  if (text_.empty()) return;
  // A two-byte character such as "é" is removed whole.
  size_t last = text_.size() - 1;
  // Step back over continuation bytes to the start of the last character.
  while (last > 0 && (static_cast<unsigned char>(text_[last]) & 0xC0) == 0x80) --last;
  Change(text_.substr(0, last), true);
}

std::string InputField::DisplayText() const {
  return contentType == ContentType::Password ? std::string(CountCharacters(text_), '*') : text_;
}

// Listeners of the two events are not carried over to the copy.
std::unique_ptr<UiComponent> InputField::Clone() const {
  auto copy = std::make_unique<InputField>();
  copy->characterLimit = characterLimit;
  copy->contentType = contentType;
  copy->text_ = text_;
  return copy;
}

}  // namespace engine
