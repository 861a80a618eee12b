/*
 * Fills a ComponentRegistry with the component types that content files may name, the fields each
 * one takes and the names of the enum values those fields use. A field reaches its component in
 * one of two ways: Field binds a data member directly, while Property hands the parsed value to a
 * lambda that calls a setter or does a lookup. Each enum is registered in the same helper as the
 * component that uses it, and ahead of it. RegisterEngineComponents runs the helpers one after
 * another, and the registry passed to them is the only state they share.
 */
#include "engine/templates/EngineComponents.h"

#include <string>

#include "engine/Camera.h"
#include "engine/ShapeRenderer.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelVehicle.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"

namespace engine {

namespace {

// Both audio volumes and the animator speed are plain members. The controller, the clip and the
// loop flag go through code, because setting them takes more than storing the parsed value.
void RegisterAnimationAndAudio(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator")
      .Field("speed", &Animator::speed)
      .Property<std::string>(
          "controller", [](Animator& animator, const std::string& name) { animator.SetController(name); });
  // Content gives a clip by name, and the lambda turns that name into what the source stores.
  registry.Register<AudioSource>("AudioSource")
      .Property<std::string>("clip",
                             [](AudioSource& source, const std::string& name) {
                               // The lookup uses the AudioClips of the world the source belongs
                               // to, so the component must already be part of a world when its
                               // fields are applied.
                               source.clip = source.world().Get<AudioClips>().Find(name);
                             })
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance)
      .Property<bool>("loop", [](AudioSource& source, const bool& loop) { source.SetLoop(loop); });
  // This volume is a member of the listener and separate from the field of the same name on
  // AudioSource.
  registry.Register<AudioListener>("AudioListener").Field("volume", &AudioListener::volume);
}

// A collider type with the settings every collider shares.
template <class T>
ComponentTypeBuilder<T> RegisterCollider(ComponentRegistry& registry, std::string name) {
  // The builder is returned so that a caller can chain the fields of its own shape after the
  // shared ones. The "template" keyword is required because the builder's type depends on T;
  // without it the "<" after Property would be parsed as a comparison.
  return registry.Register<T>(std::move(name))
      .template Property<bool>("isTrigger",
                               [](T& collider, const bool& trigger) { collider.SetIsTrigger(trigger); })
      .template Property<Vec3>("center", [](T& collider, const Vec3& center) { collider.SetCenter(center); });
}

// Registers the colliders, the rigid body and the vehicle. All of their fields are Properties, so
// each value passes through the component's setter and no member is written directly. Keep to that
// when adding a field here.
void RegisterPhysics(ComponentRegistry& registry) {
  // A box ends up with three fields: isTrigger and center from RegisterCollider, and size from
  // this chain. The other colliders below are built up the same way.
  RegisterCollider<BoxCollider>(registry, "BoxCollider")
      .Property<Vec3>("size", [](BoxCollider& box, const Vec3& size) { box.SetSize(size); });
  RegisterCollider<SphereCollider>(registry, "SphereCollider")
      .Property<float>("radius",
                       [](SphereCollider& sphere, const float& radius) { sphere.SetRadius(radius); });
  RegisterCollider<CapsuleCollider>(registry, "CapsuleCollider")
      .Property<float>("radius",
                       [](CapsuleCollider& capsule, const float& radius) { capsule.SetRadius(radius); })
      .Property<float>("height",
                       [](CapsuleCollider& capsule, const float& height) { capsule.SetHeight(height); });
  // The vertices first, then the triangles that index them.
  RegisterCollider<MeshCollider>(registry, "MeshCollider")
      .Property<std::vector<Vec3>>(
          "vertices",
          [](MeshCollider& mesh, const std::vector<Vec3>& vertices) { mesh.SetMesh(vertices, {}); })
      .Property<std::vector<int>>("indices", [](MeshCollider& mesh, const std::vector<int>& indices) {
        // SetMesh takes both lists at once, so this step reads back the vertices stored by the
        // previous one and passes them along with the indices. With four vertices and the indices
        // [0, 1, 2, 0, 2, 3], the first call gets four vertices and no triangles, and the second
        // the same four vertices and two triangles. In the opposite order the vertices step would
        // replace the indices with an empty list.
        mesh.SetMesh(mesh.vertices(), indices);
      });
  // The character controller goes through RegisterCollider as well, so content can also set
  // isTrigger and center on it.
  RegisterCollider<CharacterController>(registry, "CharacterController")
      .Property<float>(
          "radius", [](CharacterController& character, const float& radius) { character.SetRadius(radius); })
      .Property<float>(
          "height", [](CharacterController& character, const float& height) { character.SetHeight(height); })
      .Property<float>("stepOffset", [](CharacterController& character,
                                        const float& offset) { character.SetStepOffset(offset); })
      .Property<float>("slopeLimit", [](CharacterController& character,
                                        const float& degrees) { character.SetSlopeLimit(degrees); })
      .Property<float>("skinWidth", [](CharacterController& character, const float& width) {
        character.SetSkinWidth(width);
      });

  // These strings are the spellings content must use. A parsed enum item is held as an int, which
  // FieldCodec casts back to the enum type before the constraints lambda below receives it.
  registry.RegisterEnum<RigidbodyConstraints>("RigidbodyConstraints",
                                              {{"None", RigidbodyConstraints::None},
                                               {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
                                               {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
                                               {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
                                               {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
                                               {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
                                               {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
                                               {"FreezePosition", RigidbodyConstraints::FreezePosition},
                                               {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
                                               {"FreezeAll", RigidbodyConstraints::FreezeAll}});
  registry.Register<Rigidbody>("Rigidbody")
      .Property<float>("mass", [](Rigidbody& body, const float& mass) { body.SetMass(mass); })
      .Property<bool>("isKinematic",
                      [](Rigidbody& body, const bool& kinematic) { body.SetIsKinematic(kinematic); })
      .Property<bool>("useGravity", [](Rigidbody& body, const bool& use) { body.SetUseGravity(use); })
      .Property<float>("drag", [](Rigidbody& body, const float& drag) { body.SetDrag(drag); })
      .Property<float>("angularDrag", [](Rigidbody& body, const float& drag) { body.SetAngularDrag(drag); })
      .Property<Vec3>("centerOfMass", [](Rigidbody& body, const Vec3& local) { body.SetCenterOfMass(local); })
      // A list of flags, all of which hold: ["FreezePositionY", "FreezeRotation"].
      .Property<std::vector<RigidbodyConstraints>>(
          "constraints", [](Rigidbody& body, const std::vector<RigidbodyConstraints>& flags) {
            // Starting from None means that an empty list in content sets no constraints at all.
            RigidbodyConstraints all = RigidbodyConstraints::None;
            // For ["FreezePositionY", "FreezeRotation"] the loop computes None | FreezePositionY |
            // FreezeRotation.
            for (RigidbodyConstraints flag : flags) all = all | flag;
            // The setter is called once with the combined value, so the body is never given a
            // partly built set.
            body.SetConstraints(all);
          });
  // Content sets only the upper bounds of the vehicle; there is no field here for the current
  // motor, brake or steering input.
  registry.Register<WheelVehicle>("WheelVehicle")
      .Property<float>("maxMotorForce",
                       [](WheelVehicle& vehicle, const float& force) { vehicle.SetMaxMotorForce(force); })
      .Property<float>("maxBrakeForce",
                       [](WheelVehicle& vehicle, const float& force) { vehicle.SetMaxBrakeForce(force); })
      .Property<float>("maxSteeringAngle", [](WheelVehicle& vehicle, const float& degrees) {
        vehicle.SetMaxSteeringAngle(degrees);
      });
}

// Everything in this group is bound directly to members, so loading a renderer or camera calls no
// setter of theirs.
void RegisterRendering(ComponentRegistry& registry) {
  // The nested enum is registered under the short name "Shape", without the name of the class
  // around it.
  registry.RegisterEnum<ShapeRenderer::Shape>("Shape", {{"Box", ShapeRenderer::Shape::Box},
                                                        {"Sphere", ShapeRenderer::Shape::Sphere},
                                                        {"Capsule", ShapeRenderer::Shape::Capsule},
                                                        {"Cylinder", ShapeRenderer::Shape::Cylinder},
                                                        {"Ramp", ShapeRenderer::Shape::Ramp},
                                                        {"Quad", ShapeRenderer::Shape::Quad}});
  // The shape field relies on the enum registered just above. A shape added to the C++ enum can be
  // used in content only once it has a name in that list.
  registry.Register<ShapeRenderer>("ShapeRenderer")
      .Field("shape", &ShapeRenderer::shape)
      .Field("size", &ShapeRenderer::size)
      .Field("center", &ShapeRenderer::center)
      .Field("color", &ShapeRenderer::color)
      .Field("castShadow", &ShapeRenderer::castShadow)
      .Field("receiveShadow", &ShapeRenderer::receiveShadow);
  // The perspective and orthographic settings are separate fields, and content may give both kinds
  // whichever way the orthographic flag is set.
  registry.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor);
}

// Here radius and height are plain members of the agent, unlike the fields of the same names on
// CharacterController, which go through setters.
void RegisterNavigation(ComponentRegistry& registry) {
  registry.Register<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("updateRotation", &NavMeshAgent::updateRotation);
}

// Look and layout are plain members. The state of a control (isOn, value, text) goes through its
// setter instead, and all three of those setters get false as their second argument.
void RegisterWidgets(ComponentRegistry& registry) {
  registry.RegisterEnum<TextAlignment>("TextAlignment", {{"TopLeft", TextAlignment::TopLeft},
                                                         {"Top", TextAlignment::Top},
                                                         {"TopRight", TextAlignment::TopRight},
                                                         {"Left", TextAlignment::Left},
                                                         {"Center", TextAlignment::Center},
                                                         {"Right", TextAlignment::Right},
                                                         {"BottomLeft", TextAlignment::BottomLeft},
                                                         {"Bottom", TextAlignment::Bottom},
                                                         {"BottomRight", TextAlignment::BottomRight}});
  // Used by the fillMethod field of Image further down.
  registry.RegisterEnum<FillMethod>("FillMethod",
                                    {{"Horizontal", FillMethod::Horizontal}, {"Radial", FillMethod::Radial}});
  // Used by the contentType field of InputField; it is unrelated to the ContentKind that
  // ContentParser takes.
  registry.RegisterEnum<ContentType>("ContentType", {{"Standard", ContentType::Standard},
                                                     {"Password", ContentType::Password},
                                                     {"Integer", ContentType::Integer}});

  // The anchors, size, pivot and input flags are registered here only; none of the registrations
  // below repeats them.
  registry.Register<Widget>("Widget")
      .Field("anchorMin", &Widget::anchorMin)
      .Field("anchorMax", &Widget::anchorMax)
      .Field("anchoredPosition", &Widget::anchoredPosition)
      .Field("sizeDelta", &Widget::sizeDelta)
      .Field("pivot", &Widget::pivot)
      .Field("interactable", &Widget::interactable)
      .Field("raycastTarget", &Widget::raycastTarget);
  registry.Register<Panel>("Panel").Field("color", &Panel::color);
  registry.Register<Text>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font);
  // The amount goes through SetFillAmount, while the method that says how to fill is simply
  // stored.
  registry.Register<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillMethod", &Image::fillMethod)
      .Property<float>("fillAmount", [](Image& image, const float& amount) { image.SetFillAmount(amount); });
  // A button adds no fields of its own but must still be registered, since an unknown component
  // type makes the parser refuse the whole file.
  registry.Register<Button>("Button");
  registry.Register<Toggle>("Toggle").Property<bool>(
      "isOn", [](Toggle& toggle, const bool& on) { toggle.SetIsOn(on, false); });
  // The value is listed after minValue, maxValue and wholeNumbers, just as the mesh vertices come
  // before their indices: settings first, then the value that belongs within them.
  registry.Register<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Property<float>("value", [](Slider& slider, const float& value) { slider.SetValue(value, false); });
  registry.Register<ScrollList>("ScrollList")
      .Field("rowTemplate", &ScrollList::rowTemplate)
      .Field("spacing", &ScrollList::spacing);
  // The text likewise follows characterLimit and contentType.
  registry.Register<InputField>("InputField")
      .Field("characterLimit", &InputField::characterLimit)
      .Field("contentType", &InputField::contentType)
      .Property<std::string>("text",
                             [](InputField& field, const std::string& text) { field.SetText(text, false); });
}

}  // namespace

// No helper uses anything another one registers, so the order of these calls is free. A new helper
// has to be called from here, or its components stay unknown to content.
void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterAnimationAndAudio(registry);
  RegisterNavigation(registry);
  RegisterPhysics(registry);
  RegisterRendering(registry);
  RegisterWidgets(registry);
}

}  // namespace engine
