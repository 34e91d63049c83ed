/*
 * Builds the byte strings that stand for keys and queues them first in, first out.
 */
#include "platform/keyboard.h"

namespace platform {

std::string OrdinaryKey(uint8_t code) { return std::string(1, static_cast<char>(code)); }

std::string ExtendedKey(uint8_t scan) {
  std::string key(2, '\0');
  key[1] = static_cast<char>(scan);
  return key;
}

bool KeyboardBuffer::Push(std::string key) {
  // An empty key is refused because Read returns an empty string for "none waiting".
  if (key.empty() || keys_.size() >= kCapacity) return false;
  keys_.push_back(std::move(key));
  return true;
}

std::string KeyboardBuffer::Read() {
  if (keys_.empty()) return {};
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace platform
