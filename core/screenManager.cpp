#include "screenManager.h"

screenManager::screenManager() = default;

void screenManager::enableNavButtons(int) {}

int screenManager::currentSetup()
{
    return -1;
}

void screenManager::clearBackupList() {}

void screenManager::lcdTest(std::string) {}

void screenManager::setScreen(int id)
{
    if (id >= 0 && id <= 2)
        current = id;
}

void screenManager::kbok() {}

void screenManager::setSsTime() {}

void screenManager::scr(int) {}
