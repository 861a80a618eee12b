#pragma once

#include <functional>
#include <string_view>

namespace data {

// How a shown advertising video ended.
enum class ShowResult { Finished, Skipped, Failed };

// The platform's video advertising service. A placement is a named slot configured in the service
// (empty for the service's default one, which shows interstitials). The result callback runs later,
// on the main thread, exactly once.
class IAdsService {
 public:
  virtual ~IAdsService() = default;

  virtual bool IsReady(std::string_view placement) = 0;
  virtual void Show(std::string_view placement, std::function<void(ShowResult)> onResult) = 0;
};

}  // namespace data
