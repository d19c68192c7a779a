// Placeholder: the engine library gains its web view and light fetcher here.
namespace zelvo::engine {
int engineVersion() { return 1; }
}
