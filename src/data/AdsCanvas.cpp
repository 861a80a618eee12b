/*
 * A hit marks the board as opened before hiding it and opening the link, so later hits return at
 * once.
 */
#include "data/AdsCanvas.h"

#include "data/LocalBrowser.h"
#include "engine/GameObject.h"

namespace data {

void AdsCanvas::Damage(float, int) {
  if (hasOpened || url.empty()) return;
  hasOpened = true;
  gameObject().SetActive(false);
  LocalBrowser::OpenURL(url, world());
}

}  // namespace data
