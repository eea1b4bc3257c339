// PredefinedReports.h - the 45 reports the Reports window lists: each entry's title text
// and report file text in the string table. The description is the text after the file's.
#pragma once

#include <QString>
#include <array>

namespace kvdesign {

struct PredefinedReport {
    int titleText;
    int fileText; // "%1name.rpt", %1 = the Reports Directory
};

// In list order; the titles and files of entries 1 to 9 pair up as listed, not in the
// order of their file texts.
inline constexpr std::array<PredefinedReport, 45> kPredefinedReports{{
    {3249, 3296}, {3250, 3304}, {3251, 3306}, {3252, 3308}, {3253, 3310}, {3254, 3312}, {3255, 3314},
    {3256, 3298}, {3257, 3300}, {3258, 3302}, {3259, 3316}, {3260, 3318}, {3261, 3320}, {3262, 3322},
    {3263, 3324}, {3264, 3326}, {3265, 3328}, {3266, 3330}, {3267, 3332}, {3268, 3334}, {3269, 3336},
    {3270, 3338}, {3271, 3340}, {3272, 3342}, {3273, 3344}, {3274, 3346}, {3275, 3348}, {3276, 3350},
    {3277, 3352}, {3278, 3354}, {3279, 3356}, {3280, 3358}, {3281, 3360}, {3282, 3362}, {3283, 3364},
    {3284, 3366}, {3285, 3368}, {3286, 3370}, {3287, 3372}, {3288, 3374}, {3289, 3376}, {3822, 3826},
    {3823, 3828}, {3824, 3830}, {3825, 3832},
}};

QString predefinedReportTitle(int entry);
// The file in reportsFolder (which ends with a separator).
QString predefinedReportFile(int entry, const QString &reportsFolder);
QString predefinedReportDescription(int entry);

} // namespace kvdesign
