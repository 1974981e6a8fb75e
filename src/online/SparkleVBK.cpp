/*
 * Stores an outcome under the current time; loading always yields no updater.
 */
#include "online/SparkleVBK.h"

#include "online/SoftwareUpdatePane.h"

void SparkleVBK::UpdateGUI(const QString& text)
{
    SoftwareUpdatePanes::StoreOutcome(text, Date());
}

std::unique_ptr<SparkleVBK> SparkleVBK::Load()
{
    return nullptr;
}
