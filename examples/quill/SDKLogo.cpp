// The game's start-up component: the boot binds it by name once the module is loaded. It builds
// the game's scene and hands it to the game.
#include "SDKLogo.h"

#include "GameScene.h"
#include "QuillGame.h"

#include "platform/core/Debug.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/rect/UIRectangle.h"

ENGINE_REGISTER_COMPONENT("Quill", SDKLogo);

void SDKLogo::OnFirstFrame()
{
    Engine::Debug::Log("Quill: the game has started");
    Quill::GameScene scene = Quill::BuildGameScene();
    scene.uiRoot->Owner()->AttachComponent<Quill::QuillGame>()->Build(scene.tree);
}
