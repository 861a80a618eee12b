/*
 * Sells products through a dialog or a preset answer and mirrors the bought, unconfirmed ones in a
 * file. Buy leads to Complete, Fail or Cancel, at once or from a dialog button, and Complete
 * records the purchase before raising its event. The constructor loads the file, Initialize raises
 * what is pending, and ConfirmPendingPurchase takes entries off, so listeners must subscribe
 * before Initialize.
 */
#include "data/LocalPurchaseService.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "data/LocalServicePanel.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"

namespace data {

namespace {

// A store at "save.dat" gives "save.dat.purchases"; an empty result means no file to Load and
// Write.
std::string DefaultPath(const engine::World& world) {
  const std::string store = world.Setting("store.path");
  return store.empty() ? std::string() : store + ".purchases";
}

}  // namespace

LocalPurchaseService::LocalPurchaseService(engine::World& world)
    : world_(world), path_(world.Setting("purchases.path", DefaultPath(world))) {
  Load();
}

LocalPurchaseService::~LocalPurchaseService() {
  CloseDialog();
}

// Spaces and line breaks do not pass, so an id can stand as one field of a line in the pending
// file.
bool LocalPurchaseService::IsValidId(std::string_view id) {
  if (id.empty() || id.size() > MAX_ID_LENGTH) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

void LocalPurchaseService::Initialize() {
  // Copied: a listener confirms, which changes the list.
  const std::vector<PurchasedProduct> pending = pending_;
  for (const PurchasedProduct& product : pending) PurchaseCompleted.Invoke(product);
}

void LocalPurchaseService::Buy(const std::string& productId) {
  if (!IsValidId(productId)) {
    Fail(productId, "unknown product");
    return;
  }
  // Tested before the preset answers, so these are refused as well while a dialog is open.
  if (dialog_) {
    Fail(productId, "another purchase is in progress");
    return;
  }
  switch (answer_) {
    case Answer::Succeed:
      Complete(productId);
      return;
    case Answer::Fail:
      Fail(productId, "the store refused the payment");
      return;
    case Answer::Cancel:
      Cancel(productId);
      return;
    case Answer::AskPlayer:
      break;
  }
  const std::string price = PriceOf(productId);
  engine::GameObject& dialog = LocalServicePanel::Create(
      world_, std::string(DIALOG),
      "Buy " + productId + (price.empty() ? "" : " for " + price) + "?\n(local test store)");
  // The id is captured by copy: the click comes after Buy has returned, when its reference
  // argument may be gone.
  LocalServicePanel::AddButton(dialog, "BuyButton", "Buy", 0).onClick.Add([this, productId] {
    // Closing first clears dialog_, so a listener that calls Buy again from the event is not
    // refused as a second purchase.
    CloseDialog();
    Complete(productId);
  });
  LocalServicePanel::AddButton(dialog, "CancelButton", "Cancel", 1).onClick.Add([this, productId] {
    CloseDialog();
    Cancel(productId);
  });
  dialog_ = &dialog;
}

void LocalPurchaseService::ConfirmPendingPurchase(const std::string& transactionId) {
  const auto it = std::find_if(pending_.begin(), pending_.end(),
                               [&](const PurchasedProduct& p) { return p.transactionId == transactionId; });
  // An unknown or already confirmed id changes nothing and causes no write.
  if (it == pending_.end()) return;
  pending_.erase(it);
  // After a failed write the entry is gone from memory but can still be in the file, and a restart
  // would deliver it again.
  if (!Write())
    world_.logger().Write(engine::LogLevel::Error, "Purchases: could not forget a confirmed purchase");
}

std::string LocalPurchaseService::PriceOf(const std::string& productId) const {
  for (const Price& entry : PRICES) {
    if (entry.productId == productId) return std::string(entry.price);
  }
  return {};
}

void LocalPurchaseService::Complete(const std::string& productId) {
  // Load keeps no more than MAX_PENDING entries, so one beyond the limit would be lost at a
  // restart.
  if (pending_.size() >= MAX_PENDING) {
    Fail(productId, "too many purchases wait for confirmation");
    return;
  }
  PurchasedProduct product{productId, NewTransactionId()};
  // Added before the write because Write saves the whole list, and taken back below if that fails.
  pending_.push_back(product);
  // Paid only once it is on file: a purchase is never delivered that a restart would forget.
  if (!Write()) {
    pending_.pop_back();
    Fail(productId, "the purchase could not be recorded");
    return;
  }
  world_.logger().Write(engine::LogLevel::Info,
                        "Purchases: bought " + productId + " (" + product.transactionId + ")");
  // This is a local copy, so a listener that confirms during the event, erasing the list entry,
  // leaves it intact.
  PurchaseCompleted.Invoke(product);
}

void LocalPurchaseService::Fail(const std::string& productId, const std::string& reason) {
  world_.logger().Write(engine::LogLevel::Warning, "Purchases: buying " + productId + " failed: " + reason);
  PurchaseFailed.Invoke(productId, reason);
}

void LocalPurchaseService::Cancel(const std::string& productId) {
  world_.logger().Write(engine::LogLevel::Info, "Purchases: buying " + productId + " was cancelled");
  PurchaseCancelled.Invoke(productId);
}

void LocalPurchaseService::CloseDialog() {
  if (engine::GameObject* dialog = dialog_.Get()) world_.Destroy(*dialog);
  dialog_ = nullptr;
}

std::string LocalPurchaseService::NewTransactionId() {
  // Fresh in every process: the ids of purchases already credited must never come again.
  std::random_device device;
  const uint64_t bits = (static_cast<uint64_t>(device()) << 32) ^ device();
  char text[40];
  // "local." and 16 hex digits make 22 characters, which fit the buffer and pass IsValidId when
  // the file is read back.
  std::snprintf(text, sizeof text, "local.%016llx", static_cast<unsigned long long>(bits));
  return text;
}

void LocalPurchaseService::Load() {
  if (path_.empty()) return;
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path_, error);
  if (error) return;  // nothing pending yet
  // The limit is 64 * (2 * 100 + 2) = 12928 bytes, each line being two ids of up to 100
  // characters, a space and a line break.
  if (size > MAX_FILE_BYTES) {
    std::filesystem::rename(path_, path_ + ".corrupt", error);
    world_.logger().Write(
        engine::LogLevel::Error,
        "Purchases: " + path_ + " is too large for a pending list; moved aside to .corrupt");
    return;
  }
  std::ifstream in(path_);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream fields(line);
    PurchasedProduct product;
    std::string rest;
    // A good line has exactly two fields, so the third read has to fail: "t1 p1 x" is dropped.
    // Lines beyond MAX_PENDING go the same way.
    if (!(fields >> product.transactionId >> product.id) || (fields >> rest) ||
        !IsValidId(product.transactionId) || !IsValidId(product.id) || pending_.size() >= MAX_PENDING) {
      world_.logger().Write(engine::LogLevel::Error, "Purchases: line " + std::to_string(number) + " of " +
                                                         path_ + " is not a purchase; dropped");
      continue;
    }
    pending_.push_back(std::move(product));
  }
}

bool LocalPurchaseService::Write() {
  // With no file, the list in memory counts as recorded, so purchases can still complete.
  if (path_.empty()) return true;
  // A new file moved over the old one: a process killed meanwhile leaves the one or the other whole.
  const std::string next = path_ + ".next";
  {
    std::ofstream out(next, std::ios::binary | std::ios::trunc);
    for (const PurchasedProduct& product : pending_)
      out << product.transactionId << ' ' << product.id << '\n';
    // Flushed and tested before the rename, so a failed write leaves the old file in place; the
    // end of the block closes the stream.
    out.flush();
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(next, path_, error);
  return !error;
}

}  // namespace data
