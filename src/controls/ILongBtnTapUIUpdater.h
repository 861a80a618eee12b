#pragma once

namespace controls {

// Shows a long tap's charge, 0 to 1.
class ILongBtnTapUIUpdater {
 public:
  virtual ~ILongBtnTapUIUpdater() = default;
  virtual void SetValue(float val) = 0;
};

}  // namespace controls
