import { lazy, type ComponentType } from "react";

export type LazyComponent<P extends object> = {
  Component: ComponentType<P>;
  /** Fetches and runs the component's code; safe to call any number of times. */
  preload(): Promise<unknown>;
};

/**
 * A component whose code is fetched the first time it renders or is
 * preloaded. Once loaded it renders at once, without suspending for even one
 * frame as React's own lazy components do on their first render. Render it
 * inside a Suspense boundary.
 */
export function lazyComponent<P extends object>(load: () => Promise<ComponentType<P>>): LazyComponent<P> {
  let loaded: ComponentType<P> | undefined;
  let loading: Promise<ComponentType<P>> | undefined;
  const preload = () => {
    loading ??= load().then(
      (component) => (loaded = component),
      (error: unknown) => {
        loading = undefined; // a failed fetch may be tried again
        throw error;
      },
    );
    return loading;
  };
  // Typed as what it loads: React's lazy type narrows the props to refs it does not forward.
  const Suspending = lazy(() => preload().then((component) => ({ default: component }))) as unknown as ComponentType<P>;
  function Component(props: P) {
    const Loaded = loaded;
    return Loaded ? <Loaded {...props} /> : <Suspending {...props} />;
  }
  return { Component, preload };
}
