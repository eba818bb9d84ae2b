#include "engine/content/ContentLoader.h"

#include "engine/content/internal/BuildListFile.h"
#include "engine/content/internal/SceneBuilder.h"
#include "engine/content/internal/TemplateLibrary.h"

namespace engine {

Content ContentLoader::load(const std::filesystem::path& root,
                            const std::vector<std::filesystem::path>& generatedRoots) {
  Content content;
  content.assets = std::make_shared<AssetLibrary>(root, generatedRoots);
  auto templates = std::make_shared<const TemplateLibrary>(TemplateLibrary::read(root));
  const std::vector<BuildListFile::Scene> scenes = BuildListFile::read(root);

  std::shared_ptr<AssetLibrary> assets = content.assets;
  for (const BuildListFile::Scene& scene : scenes) {
    auto builder = [assets, templates, scene](World& w) {
      SceneBuilder(w, *assets, *templates).buildScene(*scene.content, scene.file);
    };
    // A scratch build shows every error now rather than in the middle of play.
    SceneBuilder::tryOut(builder);
    content.buildList.add(scene.name, builder);
  }
  // Templates that no scene uses are checked too.
  for (const std::string& name : templates->names()) {
    SceneBuilder::tryOut(
        [&](World& w) { SceneBuilder(w, *assets, *templates).buildTemplate(name); });
  }
  content.assets->loadAll();
  return content;
}

}  // namespace engine
