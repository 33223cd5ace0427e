#pragma once
/// GetAdminFlagServerScript: the remote ads switch. For now only its flag, which
/// the race's ranking behaviours read once at their creation.
namespace bl {

class GetAdminFlagServerScript {
 public:
  /// True while ads may be shown; kept across scene loads.
  static inline bool FlagToShowAd = true;
};

}  // namespace bl
