/*
 * Sets normal time speed, then picks the current level's template, switches its explorers and
 * instantiates it; an index outside levelsArray or an empty entry ends the work with no level
 * built.
 */
#include "state/LevelLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "state/GameConstants.h"

void LevelLoader::onCreate() {
    engine().time().setTimeScale(1);

    const int level = GameConstants::currentLevel;
    if (level < 0 || level >= static_cast<int>(levelsArray.size())) return;
    platform::Object* levelTemplate = levelsArray[static_cast<size_t>(level)].get();
    if (!levelTemplate) return;

    // On the template itself, so that the copy is made with only the chosen explorer active.
    const int player = GameConstants::currentPlayer;
    // setActive changes the template itself, so the chosen explorer is switched on explicitly, not
    // assumed to be active already.
    if (player >= 0)
        if (platform::Object* chosen = levelTemplate->child(static_cast<size_t>(player)))
            chosen->setActive(true);
    if (player == 1)
        if (platform::Object* male = levelTemplate->child(0)) male->setActive(false);
    if (player == 0)
        if (platform::Object* female = levelTemplate->child(1)) female->setActive(false);

    engine().instantiate(*levelTemplate, {0, 0, 0}, platform::identityRotation());
}
