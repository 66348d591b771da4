import { Component, type ReactNode } from "react";
import { Trans } from "@lingui/react/macro";
import { buttonVariants } from "@/components/ui/buttonVariants";

type ErrorBoundaryProps = {
  children: ReactNode;
  /** Shown in place of the children after they threw; a reload offer when omitted. */
  fallback?: ReactNode;
  /** A change of this value tries the children again. */
  resetKey?: unknown;
};

type ErrorBoundaryState = { failed: boolean };

/**
 * Keeps a render error inside its own part of the window: without a
 * boundary React unmounts the whole page and leaves it blank.
 */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  state: ErrorBoundaryState = { failed: false };

  static getDerivedStateFromError(): ErrorBoundaryState {
    return { failed: true };
  }

  componentDidUpdate(previous: ErrorBoundaryProps) {
    if (this.state.failed && previous.resetKey !== this.props.resetKey) this.setState({ failed: false });
  }

  render() {
    if (!this.state.failed) return this.props.children;
    return this.props.fallback === undefined ? <ReloadOffer /> : this.props.fallback;
  }
}

function ReloadOffer() {
  return (
    <div role="alert" className="flex min-h-screen flex-col items-center justify-center gap-4 px-6 text-white">
      <p className="text-lg">
        <Trans>Something went wrong on this screen.</Trans>
      </p>
      <button type="button" className={buttonVariants()} onClick={() => window.location.reload()}>
        <Trans>Reload</Trans>
      </button>
    </div>
  );
}
