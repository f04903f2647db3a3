// Plans on two threads at once, as the page's worker and the window's pool
// make them: the searches keep caches per thread (the group searches they
// take up), so each thread's plans must be the ones a lone thread makes.
// Run under ThreadSanitizer by the tsan preset.

#include "vendrel/plantext/PlanFormat.h"
#include "vendrel/plantext/PlanLink.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace vendrel::calc {
namespace {

std::vector<PlanRequest> HostileRequests()
{
    std::ifstream file(VENDREL_HOSTILE_PLANS);
    std::vector<PlanRequest> requests;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with("//")) {
            continue;
        }
        const LinkReading read = ReadPlanLink(line);
        if (read.link) {
            requests.push_back(RequestOf(*read.link));
        }
    }
    return requests;
}

TEST(ConcurrentPlans, TwoThreadsPlanAsOneThreadDoes)
{
    const std::vector<PlanRequest> requests = HostileRequests();
    ASSERT_FALSE(requests.empty());
    std::vector<std::string> alone;
    alone.reserve(requests.size());
    for (const PlanRequest& request : requests) {
        alone.push_back(FormatPlan(MakePlan(request), OutputFormat::Json));
    }
    // One thread takes the links in order, the other backwards, so that the
    // two meet in the middle with different caches.
    std::vector<std::string> forward(requests.size());
    std::vector<std::string> backward(requests.size());
    std::thread first([&] {
        for (std::size_t i = 0; i < requests.size(); ++i) {
            forward[i] = FormatPlan(MakePlan(requests[i]), OutputFormat::Json);
        }
    });
    std::thread second([&] {
        for (std::size_t i = requests.size(); i-- > 0;) {
            backward[i] = FormatPlan(MakePlan(requests[i]), OutputFormat::Json);
        }
    });
    first.join();
    second.join();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(forward[i], alone[i]) << "link " << i;
        EXPECT_EQ(backward[i], alone[i]) << "link " << i;
    }
}

} // namespace
} // namespace vendrel::calc
