namespace engine {
const char* EngineName() { return "blockrun-engine"; }
}  // namespace engine
