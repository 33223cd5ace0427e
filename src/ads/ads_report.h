#pragma once
/// The run report's `ads` section:
///   flag     the ads switch at the end of the run (bool)
///   switch   [{time, what, flag, detail}]  the switch's story: its start value,
///            then each fetch's outcome ("answer", "error", "unreadable")
///   sdk      [{time, what, target, detail}] every ads SDK call and event
namespace bl {

void registerAdsReportSection();

}  // namespace bl
